#pragma once
// Reading the voices file: the binary map of voice id to pack (counts as variable-length
// integers, floats as 4 little-endian bytes), or a NumPy .npz archive (recognised by the zip
// signature at its start) holding one float32 array of shape [rows, 1, 256] per voice id.

#include <string_view>

#include "murmelo/error/kokoro_error.h"
#include "murmelo/voices/voice_table.h"
#include "platform/base/result.h"

namespace scrivly::murmelo {

// The table in `bytes`, in whichever form they hold. Nothing partial is returned on failure.
Result<VoiceTable, VoicesDecodeError> decode_voices(std::string_view bytes);

// The binary map form alone; bytes after the last entry are ignored.
Result<VoiceTable, VoicesDecodeError> decode_voice_map(std::string_view bytes);

// The .npz form alone.
Result<VoiceTable, VoicesDecodeError> decode_voice_archive(std::string_view bytes);

}  // namespace scrivly::murmelo
