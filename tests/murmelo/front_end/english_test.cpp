/*
 * Checks how single English words become phonemes. Words of one to three capitals are spelled from
 * a fixed letter table, while others are lower-cased and handed to espeak-ng. The tests cover both
 * routes and the border between them, then the limits of the engine route: NUL bytes, overlong
 * words and calls from several threads.
 */
#include "murmelo/front_end/english.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace scrivly::murmelo {
namespace {

TEST(LetterPhonemes, AllFiftyTwoLetters) {
  const char* upper[26] = {"ˈA", "bˈi", "sˈi", "dˈi", "ˈi", "ˈɛf", "ʤˈi", "ˈAʧ", "ˈI", "ʤˈA", "kˈA", "ˈɛl", "ˈɛm",
                           "ˈɛn", "ˈO", "pˈi", "kjˈu", "ˈɑɹ", "ˈɛs", "tˈi", "jˈu", "vˈi", "dˈʌbᵊlju", "ˈɛks", "wˈI", "zˈi"};
  for (int i = 0; i < 26; ++i) {
    const char32_t capital = U'A' + static_cast<char32_t>(i);
    const char32_t small = U'a' + static_cast<char32_t>(i);
    EXPECT_EQ(letter_phonemes(capital), upper[i]) << static_cast<char>(capital);
    // Both cases of a letter share one entry except for the first: capital A is "ˈA" and small a
    // is "ɐ".
    EXPECT_EQ(letter_phonemes(small), i == 0 ? "ɐ" : upper[i]) << static_cast<char>(small);
  }
  // Characters outside the 52 ASCII letters give an empty string and no error, accented capitals
  // included.
  EXPECT_EQ(letter_phonemes(U'1'), "");
  EXPECT_EQ(letter_phonemes(U'É'), "");
}

TEST(WordPhonemes, ShortCapitalWordsAreSpelled) {
  struct Case {
    const char* word;
    const char* phonemes;
  };
  // The letters' entries are joined with nothing between them: OK is "ˈO" followed by "kˈA".
  const Case cases[] = {{"A", "ˈA"}, {"I", "ˈI"}, {"OK", "ˈOkˈA"}, {"TV", "tˈivˈi"}, {"USA", "jˈuˈɛsˈA"}};
  for (const Case& c : cases) EXPECT_EQ(word_phonemes(c.word).value(), c.phonemes) << c.word;
}

// espeak-ng 1.51 with Debian's data, voice en-us.
TEST(WordPhonemes, OtherWordsGoLowerCasedToTheEngine) {
  struct Case {
    const char* word;
    const char* phonemes;
  };
  const Case cases[] = {{"hello", "həlˈoʊ"}, {"world", "wˈɜːld"}, {"Hello", "həlˈoʊ"}, {"WORLD", "wˈɜːld"}};
  for (const Case& c : cases) EXPECT_EQ(word_phonemes(c.word).value(), c.phonemes) << c.word;
  // Four capitals, mixed case and a lone small letter are not spelled.
  EXPECT_EQ(word_phonemes("ABCD").value(), word_phonemes("abcd").value());
  EXPECT_EQ(word_phonemes("Ok").value(), word_phonemes("ok").value());
  // A lone small a goes to the engine, so it must not give the letter table's "ɐ".
  EXPECT_NE(word_phonemes("a").value(), "ɐ");
  // Lower-casing has to reach beyond ASCII, turning É into é. The check after this one rules out
  // that the two are equal merely because both are empty.
  EXPECT_EQ(word_phonemes("CAFÉ").value(), word_phonemes("café").value());
  EXPECT_FALSE(word_phonemes("café").value().empty());
}

TEST(WordPhonemes, NulByteFailsWithItsPosition) {
  // The explicit length keeps the NUL inside the string. The reported bytes hold 97, a small a,
  // where the input has a capital: the check sees the word after lower-casing.
  auto phonemes = word_phonemes(std::string("-A\0b", 4));
  ASSERT_FALSE(phonemes.ok());
  EXPECT_EQ(phonemes.error().debug(), "Nul(NulError(2, [45, 97, 0, 98]))");
  EXPECT_EQ(phonemes.error().display(), "nul byte found in provided data at position: 2");
}

TEST(WordPhonemes, WordLongerThanTheEngineTakesGivesNothing) {
  // 839 bytes is the longest word that still gives phonemes. One more gives an ok result with
  // empty text, so callers get no error to handle.
  EXPECT_EQ(word_phonemes(std::string(840, 'a')).value(), "");
  EXPECT_FALSE(word_phonemes(std::string(839, 'a')).value().empty());
}

TEST(WordPhonemes, CallsFromTwoThreadsAtOnceGiveTheSingleThreadResults) {
  const std::vector<std::string> words = {"hello", "world", "reading", "novel", "chapter", "Scrivly", "-", "'"};
  std::vector<std::string> expected;
  // Collected before the threads start, so these are single-thread results. The threads only read
  // them.
  for (const std::string& w : words) expected.push_back(word_phonemes(w).value());
  auto run = [&](std::vector<std::string>& mismatches) {
    for (int round = 0; round < 200; ++round)
      for (std::size_t i = 0; i < words.size(); ++i)
        if (word_phonemes(words[i]).value() != expected[i]) mismatches.push_back(words[i]);
  };
  // Each thread writes to its own list, so the test needs no lock. The lists are read only after
  // both joins.
  std::vector<std::string> first, second;
  std::thread a(run, std::ref(first)), b(run, std::ref(second));
  a.join();
  b.join();
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
}

}  // namespace
}  // namespace scrivly::murmelo
