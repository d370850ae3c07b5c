#pragma once
// KokoroError: the error of the speech engine and of every synthesis call.

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

#include "murmelo/error/g2p_error.h"
#include "platform/base/io_error.h"

namespace scrivly::murmelo {

// The voices file could not be decoded. Display: the message. Debug: DecodeError("message").
struct VoicesDecodeError {
  std::string message;
  friend bool operator==(const VoicesDecodeError&, const VoicesDecodeError&) = default;
};

// An error reported by ONNX Runtime: its error code (OrtErrorCode) and message, or one of the
// engine's own about the model (code 1, ORT_FAIL). Display: the message.
// Debug: OrtError { code: 1, message: "..." }.
struct OrtFault {
  int code = 1;
  std::string message;
  friend bool operator==(const OrtFault&, const OrtFault&) = default;
};

// Input data whose length does not match its shape.
// Display: "ShapeError/IncompatibleShape: incompatible shapes".
// Debug: ShapeError { kind: IncompatibleShape, description: "incompatible shapes" }.
struct ShapeError {
  std::string kind;
  std::string description;
  friend bool operator==(const ShapeError&, const ShapeError&) = default;
};

// The clock went back by `behind`. Display: always "second time provided was later than self".
// Debug: SystemTimeError(1.5ms).
struct ClockError {
  std::chrono::nanoseconds behind{0};
  friend bool operator==(const ClockError&, const ClockError&) = default;
};

// The variants in declaration order.
enum class KokoroErrorKind : std::uint8_t {
  Decode, G2P, Io, ModelReleased, OnnxRuntime, Send, Shape, SystemTime, VoiceNotFound, VoiceVersionInvalid
};

class KokoroError {
 public:
  struct Released {
    friend bool operator==(Released, Released) = default;
  };
  // The message-carrying variants, told apart by type.
  struct SendMessage {
    std::string text;
    friend bool operator==(const SendMessage&, const SendMessage&) = default;
  };
  struct MissingVoice {
    std::string id;
    friend bool operator==(const MissingVoice&, const MissingVoice&) = default;
  };
  struct WrongVersion {
    std::string text;
    friend bool operator==(const WrongVersion&, const WrongVersion&) = default;
  };
  using Payload = std::variant<VoicesDecodeError, G2PError, IoError, Released, OrtFault, SendMessage, ShapeError,
                               ClockError, MissingVoice, WrongVersion>;

  // Conversions from the inner errors, each kept whole.
  KokoroError(VoicesDecodeError e) : payload_(std::move(e)) {}
  KokoroError(G2PError e) : payload_(std::move(e)) {}
  KokoroError(PinyinError e) : payload_(G2PError(std::move(e))) {}
  KokoroError(IoError e) : payload_(std::move(e)) {}
  KokoroError(OrtFault e) : payload_(std::move(e)) {}
  KokoroError(ShapeError e) : payload_(std::move(e)) {}
  KokoroError(ClockError e) : payload_(e) {}

  static KokoroError model_released() { return KokoroError(Payload(Released{})); }
  static KokoroError send(std::string text) { return KokoroError(Payload(SendMessage{std::move(text)})); }
  static KokoroError voice_not_found(std::string id) { return KokoroError(Payload(MissingVoice{std::move(id)})); }
  static KokoroError voice_version_invalid(std::string text) {
    return KokoroError(Payload(WrongVersion{std::move(text)}));
  }

  KokoroErrorKind kind() const { return static_cast<KokoroErrorKind>(payload_.index()); }
  const Payload& payload() const { return payload_; }

  // The variant's own text, without prefix: "VoiceNotFound(zf_001)", "G2PError: EmptyData", ...
  std::string display() const;
  // VoiceNotFound("zf_001"), G2P(Pinyin(FinalNotFound("yo"))), ModelReleased, ...
  std::string debug() const;

  friend bool operator==(const KokoroError&, const KokoroError&) = default;

 private:
  explicit KokoroError(Payload payload) : payload_(std::move(payload)) {}
  Payload payload_;
};

}  // namespace scrivly::murmelo
