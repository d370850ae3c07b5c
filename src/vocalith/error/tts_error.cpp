/*
 * Renders a read-aloud error as text, once for people and once for logs, by visiting the payload
 * variant with one lambda per alternative. A type added to Payload needs a lambda in both visits.
 */
#include "vocalith/error/tts_error.h"

#include "platform/base/debug_text.h"
#include "platform/base/overloaded.h"

namespace scrivly {

// The engine's error and a cancellation get a prefix, while the other payloads show their own text
// unchanged.
std::string TtsError::display() const {
  return std::visit(Overloaded{
                        [](const murmelo::KokoroError& e) { return "KokoroError: " + e.display(); },
                        [](const IoError& e) { return e.display(); },
                        [](const net::HttpError& e) { return e.display(); },
                        [](const audio::AudioError& e) { return e.display(); },
                        [](const GeneralError& e) { return e.display(); },
                        [](const Cancelled& e) { return "Cancelled: " + e.what; },
                    },
                    payload_);
}

// The labels follow the names of TtsErrorKind, not the payload types: an AudioError is labelled
// AudioOutput, and a GeneralError OtherError. The cancellation's bare string is quoted here, since
// it has no debug form of its own.
std::string TtsError::debug() const {
  return std::visit(Overloaded{
                        [](const murmelo::KokoroError& e) { return debug_variant("MurmeloError", e.debug()); },
                        [](const IoError& e) { return debug_variant("IoError", e.debug()); },
                        [](const net::HttpError& e) { return debug_variant("HttpError", e.debug()); },
                        [](const audio::AudioError& e) { return debug_variant("AudioOutput", e.debug()); },
                        [](const GeneralError& e) { return debug_variant("OtherError", e.debug()); },
                        [](const Cancelled& e) { return debug_variant("Cancel", debug_quote(e.what)); },
                    },
                    payload_);
}

}  // namespace scrivly
