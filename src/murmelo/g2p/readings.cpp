#include "murmelo/g2p/readings.h"

namespace scrivly::murmelo {

std::vector<std::string_view> char_readings(std::string_view) { return {}; }
std::vector<std::string> word_readings(std::string_view) { return {}; }
std::string_view phrase_syllables(std::string_view) { return {}; }

}  // namespace scrivly::murmelo
