#pragma once
// Pinyin to IPA for the first model generation: each syllable's initial and final through
// fixed tables, the tone contour after the vowel, rewritten as an arrow (→ ↗ ↓ ↘; none for the
// neutral tone).

#include <string>
#include <string_view>
#include <vector>

#include "murmelo/error/g2p_error.h"
#include "platform/base/result.h"

namespace scrivly::murmelo {

using IpaPart = std::string;
using IpaAlternative = std::vector<IpaPart>;
using IpaAlternatives = std::vector<IpaAlternative>;

// The IPA of one segmented word, its syllables without separator: 中文 gives ꭧʊ→ŋwə↗n.
// Characters without a reading are copied. Pinyin(FinalNotFound) for a final the tables lack.
Result<std::string, G2PError> han_word_ipa(std::string_view word);

// The alternatives of one toneless syllable (letters a to z, ü, ê) with tone 1 to 5, the tone
// contour in place of each placeholder "0".
Result<IpaAlternatives, G2PError> pinyin_to_ipa(std::string_view syllable, int tone);

// Every "0" in every part replaced by the tone's contour (empty for tone 5 or an unknown tone).
IpaAlternatives apply_tone(const IpaAlternatives& alternatives, int tone);

// The tone letters of a part rewritten as arrows: ˧˩˧ ↓, ˥˩ ↘, ˧˥ ↗, ˥ →.
std::string retone(std::string_view part);

}  // namespace scrivly::murmelo
