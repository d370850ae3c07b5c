// The writer: number forms, escaping, the pretty and compact layouts, and round trips.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "platform/json/number_text.h"
#include "platform/json/sample_records.h"

namespace {

using namespace sample;

// The text serves twice, as the expected output for `value` and as the input that must read back
// to it.
struct DoubleCase {
  double value;
  const char* text;
};

class DoubleForms : public testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleForms, ShortestFormWithPointOrExponent) {
  EXPECT_EQ(json::format_f64(GetParam().value), GetParam().text);
  // Every finite form reads back as the same number.
  auto back = json::from_text<double>(GetParam().text);
  ASSERT_TRUE(back.ok()) << GetParam().text;
  // The sign is compared separately because -0.0 == 0.0 holds, so the equality check below would
  // not notice a lost minus sign.
  EXPECT_EQ(std::signbit(*back), std::signbit(GetParam().value));
  EXPECT_EQ(*back, GetParam().value);
}

// The neighbouring values pin the points where the notation changes: 1e15 is written out with a
// trailing ".0" but 1e16 uses an exponent, and 0.00001 is written out but 1e-6 is not. A form with
// an exponent needs no ".0", since the exponent already marks it as a floating-point number. The
// ends of the range, 5e-324 and DBL_MAX, check that no digits are lost.
INSTANTIATE_TEST_SUITE_P(
    F64, DoubleForms,
    testing::Values(DoubleCase{1.0, "1.0"}, DoubleCase{0.0, "0.0"}, DoubleCase{-0.0, "-0.0"},
                    DoubleCase{50.0, "50.0"}, DoubleCase{0.1, "0.1"}, DoubleCase{0.8, "0.8"},
                    DoubleCase{-2.5, "-2.5"}, DoubleCase{41.666666666666664, "41.666666666666664"},
                    DoubleCase{1e15, "1000000000000000.0"}, DoubleCase{1e16, "1e16"},
                    DoubleCase{1.5e16, "1.5e16"}, DoubleCase{123456789012345680.0, "1.2345678901234568e17"},
                    DoubleCase{0.0001, "0.0001"}, DoubleCase{0.00001, "0.00001"}, DoubleCase{1e-6, "1e-6"},
                    DoubleCase{1.5e-7, "1.5e-7"}, DoubleCase{5e-324, "5e-324"},
                    DoubleCase{DBL_MAX, "1.7976931348623157e308"}));

struct FloatCase {
  float value;
  const char* text;
};

class FloatForms : public testing::TestWithParam<FloatCase> {};

// The shortest digits are chosen among floats, not doubles. Widening first would turn 0.8f into
// 0.800000011920929.
TEST_P(FloatForms, ShortestFormInSinglePrecision) {
  EXPECT_EQ(json::format_f32(GetParam().value), GetParam().text);
  auto back = json::from_text<float>(GetParam().text);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, GetParam().value);
}

// The switch to an exponent comes at other sizes than for doubles: 1e12f is still written out and
// 1e13f is not, while 1e-6f gives "0.000001" where the double 1e-6 gives "1e-6".
INSTANTIATE_TEST_SUITE_P(F32, FloatForms,
                         testing::Values(FloatCase{1.0f, "1.0"}, FloatCase{0.8f, "0.8"}, FloatCase{1.5f, "1.5"},
                                         FloatCase{0.1f, "0.1"}, FloatCase{16777216.0f, "16777216.0"},
                                         FloatCase{1e12f, "1000000000000.0"}, FloatCase{1e13f, "1e13"},
                                         FloatCase{1e-6f, "0.000001"}, FloatCase{1e-7f, "1e-7"},
                                         FloatCase{FLT_MAX, "3.4028235e38"}));

// JSON has no form for NaN or infinity. Writing them succeeds with null, so the original value
// cannot be recovered from the text.
TEST(Writer, NonFiniteNumbersAreNull) {
  std::vector<double> values = {std::nan(""), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  EXPECT_EQ(*json::to_text(values, json::Layout::Compact), "[null,null,null]");
  EXPECT_EQ(*json::to_text(std::numeric_limits<float>::infinity()), "null");
}

TEST(Writer, IntegersInDecimal) {
  // The first value is above the signed 64-bit range and the second is the lowest signed value, so
  // neither may pass through the other's type. The 8-bit value must come out as the number 7, not
  // as a character.
  auto t = std::make_tuple(std::uint64_t{18446744073709551615ull}, std::int64_t{INT64_MIN}, std::uint8_t{7},
                           std::int32_t{-5});
  EXPECT_EQ(*json::to_text(t, json::Layout::Compact), "[18446744073709551615,-9223372036854775808,7,-5]");
}

TEST(Writer, EscapesOnlyQuoteBackslashAndControlCharacters) {
  std::string text = std::string("a\"b\\c/\b\f\n\r\t") + '\x01' + '\x1f' + '\x7f' + "中文" + '\0';
  EXPECT_EQ(*json::to_text(text), "\"a\\\"b\\\\c/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f中文\\u0000\"");
  auto back = json::from_text<std::string>(*json::to_text(text));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, text);
}

TEST(Writer, ReadsEscapesBackIncludingSurrogatePairs) {
  // The raw string hands the escapes to the reader untouched. The last two form one surrogate
  // pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is the four UTF-8 bytes expected below.
  // Converting each half on its own would give invalid UTF-8.
  auto text = json::from_text<std::string>(R"("\u4e2d\/\uD83D\uDE00")");
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "中/\xF0\x9F\x98\x80");
}

TEST(Writer, PrettyLayoutOfNestedAndEmptyValues) {
  // The keys are already sorted and the text has no spaces, so the compact output at the end must
  // equal this input exactly. In the pretty layout each level adds two spaces, and empty
  // containers stay on one line at any depth.
  nlohmann::json value = nlohmann::json::parse(R"({"a":{},"b":[],"c":[[],{}],"d":[1,{"e":null,"f":[true]}]})");
  EXPECT_EQ(*json::to_text(value),
            "{\n"
            "  \"a\": {},\n"
            "  \"b\": [],\n"
            "  \"c\": [\n"
            "    [],\n"
            "    {}\n"
            "  ],\n"
            "  \"d\": [\n"
            "    1,\n"
            "    {\n"
            "      \"e\": null,\n"
            "      \"f\": [\n"
            "        true\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_EQ(*json::to_text(value, json::Layout::Compact), R"({"a":{},"b":[],"c":[[],{}],"d":[1,{"e":null,"f":[true]}]})");
  EXPECT_EQ(*json::to_text(std::vector<int>{}), "[]");
}

TEST(Writer, RecordsInDeclaredOrderWithAbsentOptionalsAsNull) {
  Source source;
  source.name = "n";
  // Without this assignment the default ContentMore would be written with all four of its keys.
  // The expected text has only "content", which also shows that no tag is added.
  source.rule_content = ContentOne{"c"};
  source.rule_search = Search{"l", "u", BookInfo{"n", "a", ""}};
  EXPECT_EQ(*json::to_text(source, json::Layout::Compact),
            R"({"bookSourceName":"n","lastUpdateTime":0,"exploreUrl":null,)"
            R"("httpConfig":{"timeout":null,"header":null,"rateLimit":null},"ruleContent":{"content":"c"},)"
            R"("ruleSearch":{"bookList":"l","bookUrl":"u","name":"n","author":"a","coverUrl":""},)"
            R"("ruleToc":{"chapterList":"","chapterName":"","chapterUrl":""}})");
}

// Three shapes other than a plain record: the tag comes first inside the item's own object, a
// chapter becomes an array without keys, and an enumerator becomes its name. The last check passes
// no layout and gets the pretty one.
TEST(Writer, TaggedItemsTupleRecordsAndUnitVariants) {
  History history;
  history.local_path = "/书/a.txt";
  history.histories.emplace_back("k", NetworkItem{"c", 12.5, "t", "s"});
  EXPECT_EQ(*json::to_text(history, json::Layout::Compact),
            R"({"local_path":"/书/a.txt","histories":[["k",{"type":"Network","current_chapter":"c",)"
            R"("percent":12.5,"title":"t","book_source":"s"}]]})");
  EXPECT_EQ(*json::to_text(std::vector<Chapter>{{"第一章", 0}, {"第二章", 1024}}, json::Layout::Compact),
            R"([["第一章",0],["第二章",1024]])");
  EXPECT_EQ(*json::to_text(Settings{0.8f, 1.5f, Voice::Zm009, true}),
            "{\n  \"volume\": 0.8,\n  \"speed\": 1.5,\n  \"voice\": \"Zm009\",\n  \"auto_play\": true\n}");
}

TEST(Writer, PathThatIsNotUtf8FailsAndKeepsWhatWasWritten) {
  History history;
  // The byte 0xff cannot occur in UTF-8, yet a file name on Linux may contain it.
  history.local_path = std::filesystem::path("/a\xff");
  // The test owns the writer so that the partial output can be inspected after the failure.
  json::Writer writer(json::Layout::Compact);
  auto status = json::write(writer, history);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().display(), "path contains invalid UTF-8 characters");
  // The key and colon are written before the path is converted, so the output stops right after
  // them and "histories" is never begun. The text is incomplete JSON, so a caller must check the
  // status before using it.
  EXPECT_EQ(writer.text(), R"({"local_path":)");
}

// Pretty text written and read again gives the same value and the same text.
template <class T>
void expect_round_trip(const T& value) {
  auto text = json::to_text(value);
  ASSERT_TRUE(text.ok());
  auto back = json::from_text<T>(*text);
  ASSERT_TRUE(back.ok()) << back.error().display() << "\n" << *text;
  EXPECT_EQ(*back, value);
  // The second comparison catches what == misses: -0.0 equals 0.0, but their texts differ.
  EXPECT_EQ(*json::to_text(*back), *text);
}

TEST(Writer, RoundTrips) {
  Source source;
  source.name = "源 \"引号\"";
  source.last_update_time = 1700000000123;
  // This is a string that happens to contain JSON. It must stay a string, with its quotes escaped,
  // and not turn into an array on the way back.
  source.explore_url = "[{\"title\":\"玄幻\",\"url\":\"/x\"}]";
  source.http_config = HttpConfig{3000, std::map<std::string, std::string>{{"A", "1"}}, RateLimit{3, 0.5}};
  source.rule_content = ContentMore{"c", "n{{index}}", 2, "e"};
  source.rule_search = Search{"l", "u", BookInfo{"n", "a", "cov"}};
  source.rule_toc = Toc{"a", "b", "c"};
  expect_round_trip(source);

  History history;
  // 66.66... needs many digits, so any shortening of the percent would show up as a changed value.
  history.histories.emplace_back("/x", LocalItem{"第三章", 100.0 * 2 / 3, "x.txt"});
  history.histories.emplace_back("http://y", NetworkItem{"", 0.0, "y", "s"});
  expect_round_trip(history);

  expect_round_trip(Settings{0.7f, 1.25f, Voice::Zf002, false});
  expect_round_trip(std::vector<Chapter>{});
}

// `display` gives the plain message and appends the place only when there is one. `debug` puts the
// message in quotes and escapes the quotes within it.
TEST(Error, DisplayAndDebugTexts) {
  json::Error positioned("missing field `name`", json::Position{3, 5});
  EXPECT_EQ(positioned.display(), "missing field `name` at line 3 column 5");
  EXPECT_EQ(positioned.debug(), "Error(\"missing field `name`\", line: 3, column: 5)");
  json::Error bare("invalid type: string \"x\", expected u64");
  EXPECT_EQ(bare.display(), "invalid type: string \"x\", expected u64");
  EXPECT_EQ(bare.debug(), "Error(\"invalid type: string \\\"x\\\", expected u64\")");
  // The system error is kept as an object besides its text, so callers can test the code instead
  // of parsing the message. The expected text and the number 28 are those of Linux.
  json::Error io = json::Error::io(scrivly::IoError::from_errno(ENOSPC));
  EXPECT_EQ(io.display(), "No space left on device (os error 28)");
  EXPECT_EQ(io.debug(), "Error(\"No space left on device (os error 28)\")");
  ASSERT_TRUE(io.io_error().has_value());
  EXPECT_EQ(io.io_error()->os_code(), ENOSPC);
  // A place is given once: the first one stays.
  EXPECT_EQ(json::Error("m", json::Position{1, 2}).located(json::Position{9, 9}).position(), (json::Position{1, 2}));
}

}  // namespace
