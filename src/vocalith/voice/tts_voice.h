#pragma once
// The 103 voices a user can choose for reading aloud, in the order the voice chooser steps
// through them. Saved by name ("Zf001"); shown by voice id ("zf_001"). Zf001 is the default.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/codec_decl.h"
#include "platform/json/describe.h"

namespace scrivly {

enum class TTSVoice : std::uint8_t {
  Zf001, Zf002, Zf003, Zf004, Zf005, Zf006, Zf007, Zf008, Zf017, Zf018,
  Zf019, Zf021, Zf022, Zf023, Zf024, Zf026, Zf027, Zf028, Zf032, Zf036,
  Zf038, Zf039, Zf040, Zf042, Zf043, Zf044, Zf046, Zf047, Zf048, Zf049,
  Zf051, Zf059, Zf060, Zf067, Zf070, Zf071, Zf072, Zf073, Zf074, Zf075,
  Zf076, Zf077, Zf078, Zf079, Zf083, Zf084, Zf085, Zf086, Zf087, Zf088,
  Zf090, Zf092, Zf093, Zf094, Zf099, Zm009, Zm010, Zm011, Zm012, Zm013,
  Zm014, Zm015, Zm016, Zm020, Zm025, Zm029, Zm030, Zm031, Zm033, Zm034,
  Zm035, Zm037, Zm041, Zm045, Zm050, Zm052, Zm053, Zm054, Zm055, Zm056,
  Zm057, Zm058, Zm061, Zm062, Zm063, Zm064, Zm065, Zm066, Zm068, Zm069,
  Zm080, Zm081, Zm082, Zm089, Zm091, Zm095, Zm096, Zm097, Zm098, Zm100,
  AfMaple, AfSol, BfVale,
};

inline constexpr std::size_t kTtsVoiceCount = 103;
static_assert(static_cast<std::size_t>(TTSVoice::BfVale) + 1 == kTtsVoiceCount);
inline constexpr TTSVoice kDefaultTtsVoice = TTSVoice::Zf001;

// Names in index order: names[i] is TTSVoice(i).
inline constexpr std::array<std::string_view, kTtsVoiceCount> kTtsVoiceNames = {
  "Zf001", "Zf002", "Zf003", "Zf004", "Zf005", "Zf006", "Zf007", "Zf008", "Zf017", "Zf018",
  "Zf019", "Zf021", "Zf022", "Zf023", "Zf024", "Zf026", "Zf027", "Zf028", "Zf032", "Zf036",
  "Zf038", "Zf039", "Zf040", "Zf042", "Zf043", "Zf044", "Zf046", "Zf047", "Zf048", "Zf049",
  "Zf051", "Zf059", "Zf060", "Zf067", "Zf070", "Zf071", "Zf072", "Zf073", "Zf074", "Zf075",
  "Zf076", "Zf077", "Zf078", "Zf079", "Zf083", "Zf084", "Zf085", "Zf086", "Zf087", "Zf088",
  "Zf090", "Zf092", "Zf093", "Zf094", "Zf099", "Zm009", "Zm010", "Zm011", "Zm012", "Zm013",
  "Zm014", "Zm015", "Zm016", "Zm020", "Zm025", "Zm029", "Zm030", "Zm031", "Zm033", "Zm034",
  "Zm035", "Zm037", "Zm041", "Zm045", "Zm050", "Zm052", "Zm053", "Zm054", "Zm055", "Zm056",
  "Zm057", "Zm058", "Zm061", "Zm062", "Zm063", "Zm064", "Zm065", "Zm066", "Zm068", "Zm069",
  "Zm080", "Zm081", "Zm082", "Zm089", "Zm091", "Zm095", "Zm096", "Zm097", "Zm098", "Zm100",
  "AfMaple", "AfSol", "BfVale",
};

constexpr std::size_t tts_voice_index(TTSVoice voice) { return static_cast<std::size_t>(voice); }
// The voice at `index`, which must be below kTtsVoiceCount.
constexpr TTSVoice tts_voice_at(std::size_t index) { return static_cast<TTSVoice>(index); }
constexpr std::string_view tts_voice_name(TTSVoice voice) { return kTtsVoiceNames[tts_voice_index(voice)]; }

// The voice whose name is exactly `name` (case counts).
std::optional<TTSVoice> tts_voice_from_name(std::string_view name);

// The voice id: the first two letters, "_", the rest, all in lower case ("zf_001", "af_maple").
std::string tts_voice_id(TTSVoice voice);

// Written as its name; read from its name or from {"Name": null}. Any other name fails with
// "unknown variant `x`, expected one of `Zf001`, ..." listing the names in index order.
constexpr auto json_description(json::Type<TTSVoice>) { return json::unit_enum<TTSVoice>(kTtsVoiceNames); }

// One voice read from JSON by the rule above.
json::Result<TTSVoice> deserialize_tts_voice(json::Reader& in);

}  // namespace scrivly

// The codec is compiled once, in tts_voice.cpp.
namespace scrivly::json {
extern template Status read_into(Reader&, TTSVoice&);
extern template Status write(Writer&, const TTSVoice&);
}  // namespace scrivly::json
