/*
 * Turns the speech engine's errors into display and debug text by visiting the payload variant.
 * Errors that have their own text methods, such as G2PError and IoError, are asked for their text,
 * and the plain structs are formatted here. Debug text nests one wrapper per level, so a clock
 * error of 1.5 ms reads SystemTime(SystemTimeError(1.5ms)).
 */
#include "murmelo/error/kokoro_error.h"

#include <cstdio>

#include "platform/base/debug_text.h"
#include "platform/base/overloaded.h"

namespace scrivly::murmelo {

namespace {

// 1.5ms, 2s, 300ns: the largest unit that keeps the value at 1 or more.
std::string duration_text(std::chrono::nanoseconds d) {
  // Dividing as a double keeps the fraction, and %g drops trailing zeros: 1500000 ns gives 1.5ms
  // and 2000000000 ns gives 2s. Only six significant digits survive, so 1234567 ns reads
  // 1.23457ms. Zero and negative durations fall through to the ns branch.
  const double ns = static_cast<double>(d.count());
  char buf[48];
  if (ns >= 1e9) std::snprintf(buf, sizeof buf, "%gs", ns / 1e9);
  else if (ns >= 1e6) std::snprintf(buf, sizeof buf, "%gms", ns / 1e6);
  else if (ns >= 1e3) std::snprintf(buf, sizeof buf, "%gµs", ns / 1e3);
  else std::snprintf(buf, sizeof buf, "%gns", ns);
  return buf;
}

}  // namespace

// Some branches return the stored message unchanged, others add a prefix. The clock branch ignores
// its value, so the size of the step back appears only in the debug text.
std::string KokoroError::display() const {
  return std::visit(Overloaded{
                        [](const VoicesDecodeError& e) { return e.message; },
                        [](const G2PError& e) { return "G2PError: " + e.display(); },
                        [](const IoError& e) { return e.display(); },
                        [](const Released&) -> std::string { return "ModelReleased"; },
                        [](const OrtFault& e) { return e.message; },
                        [](const SendMessage& e) { return e.text; },
                        [](const ShapeError& e) { return "ShapeError/" + e.kind + ": " + e.description; },
                        [](const ClockError&) -> std::string { return "second time provided was later than self"; },
                        [](const MissingVoice& e) { return "VoiceNotFound(" + e.id + ")"; },
                        [](const WrongVersion& e) { return "VoiceVersionInvalid(" + e.text + ")"; },
                    },
                    payload_);
}

std::string KokoroError::debug() const {
  return std::visit(
      Overloaded{
          [](const VoicesDecodeError& e) { return debug_variant("Decode", debug_variant("DecodeError", debug_quote(e.message))); },
          [](const G2PError& e) { return debug_variant("G2P", e.debug()); },
          [](const IoError& e) { return debug_variant("Io", e.debug()); },
          [](const Released&) -> std::string { return "ModelReleased"; },
          [](const OrtFault& e) {
            // The error code appears only here; the display text carries just the message.
            return debug_variant("OnnxRuntime", "OrtError { code: " + std::to_string(e.code) +
                                                    ", message: " + debug_quote(e.message) + " }");
          },
          [](const SendMessage& e) { return debug_variant("Send", debug_quote(e.text)); },
          [](const ShapeError& e) {
            // The kind is written bare, like an enumerator name, and only the description is
            // quoted.
            return debug_variant("Shape", "ShapeError { kind: " + e.kind + ", description: " +
                                              debug_quote(e.description) + " }");
          },
          [](const ClockError& e) {
            return debug_variant("SystemTime", debug_variant("SystemTimeError", duration_text(e.behind)));
          },
          [](const MissingVoice& e) { return debug_variant("VoiceNotFound", debug_quote(e.id)); },
          [](const WrongVersion& e) { return debug_variant("VoiceVersionInvalid", debug_quote(e.text)); },
      },
      payload_);
}

}  // namespace scrivly::murmelo
