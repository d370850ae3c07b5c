#include "murmelo/voices/voices_file.h"

namespace scrivly::murmelo {

Result<VoiceTable, VoicesDecodeError> decode_voices(std::string_view bytes) {
  if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return decode_voice_archive(bytes);
  return decode_voice_map(bytes);
}

Result<VoiceTable, VoicesDecodeError> decode_voice_map(std::string_view) {
  return err(VoicesDecodeError{"not yet readable"});
}

Result<VoiceTable, VoicesDecodeError> decode_voice_archive(std::string_view) {
  return err(VoicesDecodeError{"not yet readable"});
}

}  // namespace scrivly::murmelo
