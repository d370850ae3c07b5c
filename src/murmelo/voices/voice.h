#pragma once
// The model's voices: 157 ids in a fixed order, each with a speed. Positions 0 to 53 are the
// first model generation (version 1.0, float speed), 54 to 156 the second (version 1.1, the
// Chinese model, 32-bit integer speed).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "murmelo/error/kokoro_error.h"
#include "platform/base/result.h"

namespace scrivly::murmelo {

enum class VoiceId : std::uint8_t {
  ZmYunyang, ZfXiaoni, AfJessica, BfLily, ZfXiaobei, ZmYunxia, AfHeart, BfEmma,
  AmPuck, BfAlice, HfAlpha, BfIsabella, AfNova, AmFenrir, EmAlex, ImNicola,
  PmAlex, AfAlloy, ZmYunxi, AfSarah, JfNezumi, BmDaniel, JfTebukuro, JfAlpha,
  JmKumo, EmSanta, AmLiam, AmSanta, AmEric, BmFable, AfBella, BmLewis,
  PfDora, AfNicole, BmGeorge, AmOnyx, HmPsi, HfBeta, HmOmega, ZfXiaoxiao,
  FfSiwis, EfDora, AfAoede, AmEcho, AmMichael, AfKore, ZfXiaoyi, JfGongitsune,
  AmAdam, IfSara, AfSky, PmSanta, AfRiver, ZmYunjian, Zm029, Zf048,
  Zf008, Zm014, Zf003, Zf047, Zm080, Zf094, Zf046, Zm054,
  Zf001, Zm062, BfVale, Zf044, Zf005, Zf028, Zf059, Zm030,
  Zf074, Zm009, Zf004, Zf021, Zm095, Zm041, Zf087, Zf039,
  Zm031, Zf007, Zf038, Zf092, Zm056, Zf099, Zm010, Zm069,
  Zm016, Zm068, Zf083, Zf093, Zf006, Zf026, Zm053, Zm064,
  AfSol, Zf042, Zf084, Zf073, Zf067, Zm025, Zm020, Zm050,
  Zf070, Zf002, Zf032, Zm091, Zm066, Zm089, Zm034, Zm100,
  Zf086, Zf040, Zm011, Zm098, Zm015, Zf051, Zm065, Zf076,
  Zf036, Zm033, Zf018, Zf017, Zf049, AfMaple, Zm082, Zm057,
  Zf079, Zf022, Zm063, Zf060, Zf019, Zm097, Zm096, Zf023,
  Zf027, Zf085, Zf077, Zm035, Zf088, Zf024, Zf072, Zm055,
  Zm052, Zf071, Zm061, Zf078, Zm013, Zm081, Zm037, Zf090,
  Zf043, Zm058, Zm012, Zm045, Zf075,
};

inline constexpr std::size_t kVoiceIdCount = 157;
// The first position of the second generation.
inline constexpr std::size_t kFirstV11Position = 54;
static_assert(static_cast<std::size_t>(VoiceId::ZfXiaoyi) == 46);
static_assert(static_cast<std::size_t>(VoiceId::Zm029) == kFirstV11Position);
static_assert(static_cast<std::size_t>(VoiceId::Zf075) + 1 == kVoiceIdCount);

// The ids as the voices file keys them, by position.
inline constexpr std::array<std::string_view, kVoiceIdCount> kVoiceIdNames = {
  "zm_yunyang", "zf_xiaoni", "af_jessica", "bf_lily", "zf_xiaobei", "zm_yunxia", "af_heart", "bf_emma",
  "am_puck", "bf_alice", "hf_alpha", "bf_isabella", "af_nova", "am_fenrir", "em_alex", "im_nicola",
  "pm_alex", "af_alloy", "zm_yunxi", "af_sarah", "jf_nezumi", "bm_daniel", "jf_tebukuro", "jf_alpha",
  "jm_kumo", "em_santa", "am_liam", "am_santa", "am_eric", "bm_fable", "af_bella", "bm_lewis",
  "pf_dora", "af_nicole", "bm_george", "am_onyx", "hm_psi", "hf_beta", "hm_omega", "zf_xiaoxiao",
  "ff_siwis", "ef_dora", "af_aoede", "am_echo", "am_michael", "af_kore", "zf_xiaoyi", "jf_gongitsune",
  "am_adam", "if_sara", "af_sky", "pm_santa", "af_river", "zm_yunjian", "zm_029", "zf_048",
  "zf_008", "zm_014", "zf_003", "zf_047", "zm_080", "zf_094", "zf_046", "zm_054",
  "zf_001", "zm_062", "bf_vale", "zf_044", "zf_005", "zf_028", "zf_059", "zm_030",
  "zf_074", "zm_009", "zf_004", "zf_021", "zm_095", "zm_041", "zf_087", "zf_039",
  "zm_031", "zf_007", "zf_038", "zf_092", "zm_056", "zf_099", "zm_010", "zm_069",
  "zm_016", "zm_068", "zf_083", "zf_093", "zf_006", "zf_026", "zm_053", "zm_064",
  "af_sol", "zf_042", "zf_084", "zf_073", "zf_067", "zm_025", "zm_020", "zm_050",
  "zf_070", "zf_002", "zf_032", "zm_091", "zm_066", "zm_089", "zm_034", "zm_100",
  "zf_086", "zf_040", "zm_011", "zm_098", "zm_015", "zf_051", "zm_065", "zf_076",
  "zf_036", "zm_033", "zf_018", "zf_017", "zf_049", "af_maple", "zm_082", "zm_057",
  "zf_079", "zf_022", "zm_063", "zf_060", "zf_019", "zm_097", "zm_096", "zf_023",
  "zf_027", "zf_085", "zf_077", "zm_035", "zf_088", "zf_024", "zf_072", "zm_055",
  "zm_052", "zf_071", "zm_061", "zf_078", "zm_013", "zm_081", "zm_037", "zf_090",
  "zf_043", "zm_058", "zm_012", "zm_045", "zf_075",
};

// One voice with its speed: a float for the first generation, an integer for the second.
class Voice {
 public:
  // A first-generation voice (an id below position 54).
  static Voice v10(VoiceId id, float speed);
  // A second-generation voice (an id at position 54 or later).
  static Voice v11(VoiceId id, std::int32_t speed);

  VoiceId id() const { return id_; }

  friend bool operator==(const Voice&, const Voice&) = default;

 private:
  Voice(VoiceId id, std::variant<float, std::int32_t> speed) : id_(id), speed_(speed) {}
  friend Result<float, KokoroError> speed_v10(Voice voice);
  friend Result<std::int32_t, KokoroError> speed_v11(Voice voice);

  VoiceId id_;
  std::variant<float, std::int32_t> speed_;
};

// The voice's id as text, e.g. "zf_001".
std::string_view voice_name(Voice voice);
bool is_v11(Voice voice);
bool is_v10(Voice voice);
// The speed of a first-generation voice; VoiceVersionInvalid("Expect version 1.0") otherwise.
Result<float, KokoroError> speed_v10(Voice voice);
// The speed of a second-generation voice; VoiceVersionInvalid("Expect version 1.1") otherwise.
Result<std::int32_t, KokoroError> speed_v11(Voice voice);

}  // namespace scrivly::murmelo
