// Error texts and positions of the text reader, one table per kind of input.

#include <gtest/gtest.h>

#include <string>

#include "platform/json/sample_records.h"

namespace {

using namespace sample;

struct Pair {
  std::string name;
  std::uint64_t count = 0;
};
// Neither member is marked defaulted, and leaving out count is an error. The order given here is
// also the order in which an array is read, as in ["a",1].
constexpr auto json_description(json::Type<Pair>) {
  return json::record<Pair>("Pair", json::field("name", &Pair::name), json::field("count", &Pair::count));
}

struct Case {
  const char* input;
  const char* expected;  // display text of the error
};

// GoogleTest calls this to show the parameter; without it the struct would be printed as raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.input; }

// Reads the input as T and gives the displayed error. Success gives the text (no error), which
// lets accepted and refused inputs share one table.
template <class T>
std::string error_of(std::string_view input) {
  auto result = json::from_text<T>(input);
  if (result.ok()) return "(no error)";
  return result.error().display();
}

class PairErrors : public testing::TestWithParam<Case> {};

// A number keeps the kind its spelling gives it: 1e2 and -0 are floating point and are refused for
// a u64, and so is 18446744073709551616, one more than the largest u64. By contrast -1 is an
// integer out of range, which gives invalid value in place of invalid type.
TEST_P(PairErrors, DisplayTextAndPosition) {
  // Members that Pair does not know are skipped, with other checks and messages: 1e400 passes in
  // extra but is out of range in count, and [1,] gives expected value where a list that is read
  // gives trailing comma. Bad escapes and numbers such as 01 are still refused.
  EXPECT_EQ(error_of<Pair>(GetParam().input), GetParam().expected);
}

// Scalars of the wrong type are reported at their last character: in {"name":"a","count":"5"} the
// value fills columns 21 to 23 and the error is at 23. A wrong array or object is reported before
// its opening bracket, so [1] opening at column 9 gives column 8. A repeated key is reported at
// the end of its second spelling, and a missing field at the closing brace.
INSTANTIATE_TEST_SUITE_P(
    Records, PairErrors,
    testing::Values(
        Case{R"({"name":"a"})", "missing field `count` at line 1 column 12"},
        Case{"{\n  \"name\": \"a\"\n}", "missing field `count` at line 3 column 1"},
        Case{R"({"name":"a","name":"b","count":1})", "duplicate field `name` at line 1 column 18"},
        Case{R"({"name":"a","count":"5"})", "invalid type: string \"5\", expected u64 at line 1 column 23"},
        Case{R"({"name":"a","count":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 22"},
        Case{R"({"name":"a","count":1.5})", "invalid type: floating point `1.5`, expected u64 at line 1 column 23"},
        Case{R"({"name":"a","count":1e2})", "invalid type: floating point `100.0`, expected u64 at line 1 column 23"},
        Case{R"({"name":"a","count":-0})", "invalid type: floating point `-0.0`, expected u64 at line 1 column 22"},
        Case{R"({"name":"a","count":18446744073709551616})",
             "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 1 column 40"},
        Case{R"({"name":5,"count":1})", "invalid type: integer `5`, expected a string at line 1 column 9"},
        Case{R"({"name":null,"count":1})", "invalid type: null, expected a string at line 1 column 12"},
        Case{R"({"name":true,"count":1})", "invalid type: boolean `true`, expected a string at line 1 column 12"},
        Case{R"({"name":[1],"count":1})", "invalid type: sequence, expected a string at line 1 column 8"},
        Case{R"({"name": {},"count":1})", "invalid type: map, expected a string at line 1 column 9"},
        Case{R"("a\"b")", "invalid type: string \"a\\\"b\", expected struct Pair at line 1 column 6"},
        Case{R"(["a"])", "invalid length 1, expected struct Pair with 2 elements at line 1 column 5"},
        Case{R"([])", "invalid length 0, expected struct Pair with 2 elements at line 1 column 2"},
        Case{R"(["a",1,2])", "trailing characters at line 1 column 8"},
        Case{R"(["a",1,])", "trailing comma at line 1 column 8"},
        Case{R"({"name":"a","count":1} x)", "trailing characters at line 1 column 24"},
        Case{"{\"name\":\"a\",\"count\":1}\n\t \r\n", "(no error)"},
        Case{"", "EOF while parsing a value at line 1 column 0"},
        Case{"   ", "EOF while parsing a value at line 1 column 3"},
        Case{R"({"name":"a")", "EOF while parsing an object at line 1 column 11"},
        Case{R"({"name":"a",)", "EOF while parsing a value at line 1 column 12"},
        Case{R"({"name":"a)", "EOF while parsing a string at line 1 column 10"},
        Case{R"({"name":"a",})", "trailing comma at line 1 column 13"},
        Case{R"({"name" "a"})", "expected `:` at line 1 column 9"},
        Case{R"({"name":"a" "count":1})", "expected `,` or `}` at line 1 column 13"},
        Case{R"({name:1})", "key must be a string at line 1 column 2"},
        Case{R"(["a" 1])", "expected `,` or `]` at line 1 column 6"},
        Case{"{\"name\":\"a\x01\"}",
             "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"},
        Case{"{\"name\":\"a\nb\"}",
             "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
        Case{R"({"name":"a\q"})", "invalid escape at line 1 column 12"},
        Case{R"({"name":"\u12G4"})", "invalid escape at line 1 column 15"},
        Case{R"({"name":"\uDC00"})", "lone leading surrogate in hex escape at line 1 column 15"},
        Case{R"({"name":"\uD800x"})", "unexpected end of hex escape at line 1 column 16"},
        Case{"{\"name\":\"\xff\"}", "invalid unicode code point at line 1 column 11"},
        Case{R"({"name":"a","count":01})", "invalid number at line 1 column 22"},
        Case{R"({"name":"a","count":-})", "invalid number at line 1 column 22"},
        Case{R"({"name":"a","count":1.})", "invalid number at line 1 column 23"},
        Case{R"({"name":"a","count":1e})", "invalid number at line 1 column 23"},
        Case{R"({"name":"a","count":1e400})", "number out of range at line 1 column 25"},
        Case{R"({"name":"a","count":nul})", "expected ident at line 1 column 24"},
        Case{R"({"name":"a","count":nu)", "EOF while parsing a value at line 1 column 22"},
        Case{R"({"name":"a","count":x})", "expected value at line 1 column 21"},
        Case{R"({"name":"a","extra":[1,{"k":[]}],"count":2})", "(no error)"},
        Case{R"({"name":"a","extra":1e400,"count":2})", "(no error)"},
        Case{R"({"name":"a","extra":[1,],"count":2})", "expected value at line 1 column 24"},
        Case{R"({"name":"a","extra":{"k":1,},"count":2})", "key must be a string at line 1 column 28"},
        Case{R"({"name":"a","extra":[1 2],"count":2})", "expected `,` or `]` at line 1 column 24"},
        Case{R"({"name":"a","extra":"\x","count":2})", "invalid escape at line 1 column 23"},
        Case{R"({"name":"a","extra":01,"count":2})", "invalid number at line 1 column 22"}));

class ScalarErrors : public testing::TestWithParam<Case> {};

TEST_P(ScalarErrors, IntegerRanges) {
  EXPECT_EQ(error_of<std::vector<std::uint8_t>>(GetParam().input), GetParam().expected);
}

// 255 is the largest u8, and 256 is an integer of the right kind but out of range. For {} nothing
// has been taken when the list is refused, so the column is 0.
INSTANTIATE_TEST_SUITE_P(
    Integers, ScalarErrors,
    testing::Values(Case{"[0, 255]", "(no error)"},
                    Case{"[256]", "invalid value: integer `256`, expected u8 at line 1 column 4"},
                    Case{"[-1]", "invalid value: integer `-1`, expected u8 at line 1 column 3"},
                    Case{"[true]", "invalid type: boolean `true`, expected u8 at line 1 column 5"},
                    Case{"{}", "invalid type: map, expected a sequence at line 1 column 0"}));

TEST(TextReaderErrors, SignedAndFloatRanges) {
  EXPECT_EQ(error_of<std::vector<std::int32_t>>("[-2147483648, 2147483647]"), "(no error)");
  EXPECT_EQ(error_of<std::vector<std::int32_t>>("[2147483648]"),
            "invalid value: integer `2147483648`, expected i32 at line 1 column 11");
  EXPECT_EQ(error_of<std::vector<std::int64_t>>("[-9223372036854775808]"), "(no error)");
  // One below the i64 minimum no longer fits a 64-bit integer, so it turns into a floating point
  // number and gives a type error, unlike 2147483648 for i32, which gives a range error.
  EXPECT_EQ(error_of<std::vector<std::int64_t>>("[-9223372036854775809]"),
            "invalid type: floating point `-9.223372036854776e18`, expected i64 at line 1 column 21");
  EXPECT_EQ(error_of<std::vector<std::uint16_t>>("[65536]"),
            "invalid value: integer `65536`, expected u16 at line 1 column 6");
  EXPECT_EQ(error_of<std::vector<double>>("[\"1\"]"), "invalid type: string \"1\", expected f64 at line 1 column 4");
  EXPECT_EQ(error_of<std::vector<float>>("[null]"), "invalid type: null, expected f32 at line 1 column 5");
  EXPECT_EQ(error_of<bool>("1"), "invalid type: integer `1`, expected a boolean at line 1 column 1");
}

TEST(TextReaderErrors, MapsAndTuples) {
  using Headers = std::map<std::string, std::string>;
  EXPECT_EQ(error_of<Headers>(R"({"a": 1})"), "invalid type: integer `1`, expected a string at line 1 column 7");
  // A container of the wrong form is refused before its first character is taken, hence column 0.
  EXPECT_EQ(error_of<Headers>(R"(["a"])"), "invalid type: sequence, expected a map at line 1 column 0");
  using Tuple = std::pair<std::string, std::uint64_t>;
  // Too few elements show at the closing bracket, with the length found. Too many show at the
  // first extra element, like the 2 at column 10 in the Chapter input below.
  EXPECT_EQ(error_of<Tuple>(R"(["a"])"), "invalid length 1, expected a tuple of size 2 at line 1 column 5");
  EXPECT_EQ(error_of<Tuple>(R"({"a":1})"), "invalid type: map, expected a tuple of size 2 at line 1 column 0");
  EXPECT_EQ(error_of<Chapter>(R"(["a", 1, 2])"), "trailing characters at line 1 column 10");
}

TEST(TextReaderErrors, UnitVariants) {
  // The text before the voice takes 30 columns, so the value starts at column 31 in each input
  // built here.
  auto settings = [](std::string_view voice) {
    return R"({"volume":1,"speed":1,"voice":)" + std::string(voice) + R"(,"auto_play":false})";
  };
  EXPECT_EQ(error_of<Settings>(settings(R"("Zf002")")), "(no error)");
  // A variant without data may also be written as an object with its name as the key and null as
  // the value.
  EXPECT_EQ(error_of<Settings>(settings(R"({"Zf002": null})")), "(no error)");
  EXPECT_EQ(error_of<Settings>(settings(R"("Zf003")")),
            "unknown variant `Zf003`, expected one of `Zf001`, `Zf002`, `Zm009` at line 1 column 37");
  EXPECT_EQ(error_of<Settings>(settings("5")), "expected value at line 1 column 31");
  EXPECT_EQ(error_of<Settings>(settings(R"({"Zf002": 1})")),
            "invalid type: integer `1`, expected unit at line 1 column 41");
  // A second member is not accepted: null ends at column 44, and the error is placed there, before
  // the comma.
  EXPECT_EQ(error_of<Settings>(settings(R"({"Zf002": null, "x": 1})")), "expected value at line 1 column 44");
  // Both voice and auto_play are missing; the error names voice.
  EXPECT_EQ(error_of<Settings>(R"({"volume":1,"speed":1})"), "missing field `voice` at line 1 column 22");
}

// The wording depends on how many names are known: one stands alone, two are joined by "or", and
// three, as for voice above, follow "one of". No input is read, so message() has no position.
TEST(TextReaderErrors, NamesOfUnknownVariants) {
  const std::string_view one[] = {"A"};
  const std::string_view two[] = {"Local", "Network"};
  EXPECT_EQ(json::Error::unknown_variant("x", one).message(), "unknown variant `x`, expected `A`");
  EXPECT_EQ(json::Error::unknown_variant("local", two).message(),
            "unknown variant `local`, expected `Local` or `Network`");
}

// History entries: a tuple of key and internally tagged item.
class HistoryErrors : public testing::TestWithParam<Case> {};

// A bad tag is reported where it stands: local ends at column 34, and the second type key at 41.
// An item without a tag fails at its closing brace, column 32.
TEST_P(HistoryErrors, DisplayTextAndPosition) {
  EXPECT_EQ(error_of<History>(GetParam().input), GetParam().expected);
}

// Errors in the members of a tagged object come out after the whole item was read, so they are
// placed where the enclosing pair ends: the Network item closes at column 83 and the pair at 84.
// In the array form the tag is not counted, so five elements give length 4 against an expected 3.
// For local_path null is accepted, and the error is then about histories, while 7 is refused.
INSTANTIATE_TEST_SUITE_P(
    TaggedItems, HistoryErrors,
    testing::Values(
        Case{R"({"histories":[["k",{"title":"t"}]]})", "missing field `type` at line 1 column 32"},
        Case{R"({"histories":[["k",{"type":"local"}]]})",
             "unknown variant `local`, expected `Local` or `Network` at line 1 column 34"},
        Case{R"({"histories":[["k",{"type":"Local","type":"Local"}]]})",
             "duplicate field `type` at line 1 column 41"},
        Case{R"({"histories":[["k",{"type":"Network","current_chapter":"c","percent":1,"title":"t"}]]})",
             "missing field `book_source` at line 1 column 84"},
        Case{R"({"histories":[["k",{"type":"Local","current_chapter":"c","percent":"1","title":"t"}]]})",
             "invalid type: string \"1\", expected f64 at line 1 column 84"},
        Case{R"({"histories":[["k",{"type":"Local","current_chapter":"c","percent":1,"title":"t","title":"u"}]]})",
             "duplicate field `title` at line 1 column 94"},
        Case{R"({"histories":[["k",["Local","c",1,"t","x"]]]})",
             "invalid length 4, expected 3 elements in sequence at line 1 column 43"},
        Case{R"({"histories":[["k",5]]})",
             "invalid type: integer `5`, expected internally tagged enum Item at line 1 column 20"},
        Case{R"({"histories":[["k",{"type":5}]]})",
             "invalid type: integer `5`, expected variant identifier at line 1 column 28"},
        Case{R"({"histories":[["k"]]})", "invalid length 1, expected a tuple of size 2 at line 1 column 19"},
        Case{R"({"histories":[["k",{"type":"Local","current_chapter":"c","percent":1,"title":"t"},1]]})",
             "trailing characters at line 1 column 83"},
        Case{R"({"local_path":null})", "missing field `histories` at line 1 column 19"},
        Case{R"({"local_path":7,"histories":[]})",
             "invalid type: integer `7`, expected path string at line 1 column 15"}));

// Book sources: defaults, inline members, untagged rules and nested records.
std::string source_with(std::string_view search, std::string_view content = R"({"content":"c"})",
                        std::string_view http = "{}") {
  // Fills in the other members with valid values, so that a failure comes from the parts passed
  // in. httpConfig is written before ruleContent and ruleSearch, which decides what is met first
  // when several parts are bad.
  return R"({"bookSourceName":"n","lastUpdateTime":1,"httpConfig":)" + std::string(http) +
         R"(,"ruleContent":)" + std::string(content) + R"(,"ruleSearch":)" + std::string(search) +
         R"(,"ruleToc":["a","b","c"]})";
}

const std::string kGoodSearch = R"({"bookList":"l","bookUrl":"u","name":"n","author":"a"})";

TEST(TextReaderErrors, BookSources) {
  // Drops the position, so the expected texts need no column counts. The text (no error) does not
  // contain " at line ", so find gives npos and substr keeps it whole.
  auto message = [](const std::string& input) {
    std::string text = error_of<Source>(input);
    return text.substr(0, text.find(" at line "));
  };
  EXPECT_EQ(message(source_with(kGoodSearch)), "(no error)");
  // Both bookList and name are missing, and bookList is the one reported.
  EXPECT_EQ(message(source_with(R"({"bookUrl":"u","author":"a"})")), "missing field `bookList`");
  EXPECT_EQ(message(source_with(R"({"bookList":"l","bookUrl":"u","author":"a"})")), "missing field `name`");
  EXPECT_EQ(message(source_with(R"({"bookList":"l","bookUrl":"u","name":"n","name":"m","author":"a"})")),
            "duplicate field `name`");
  EXPECT_EQ(message(source_with(R"({"bookList":"l","bookUrl":"u","name":"n","author":"a","coverUrl":null})")),
            "invalid type: null, expected a string");
  // Unlike Pair, Search does not accept its members as an array, even with four strings in it.
  EXPECT_EQ(message(source_with(R"(["l","u","n","a"])")), "invalid type: sequence, expected struct Search");
  // The message is the same for an empty object, a content of the wrong type and an array; it does
  // not say why a variant failed.
  EXPECT_EQ(message(source_with(kGoodSearch, "{}")), "data did not match any variant of untagged enum RuleContent");
  EXPECT_EQ(message(source_with(kGoodSearch, R"({"content":1})")),
            "data did not match any variant of untagged enum RuleContent");
  EXPECT_EQ(message(source_with(kGoodSearch, R"(["c"])")),
            "data did not match any variant of untagged enum RuleContent");
  // ruleContent is unusable here as well, but httpConfig stands before it in the text and fails
  // first.
  EXPECT_EQ(message(source_with(kGoodSearch, "{}", "null")), "invalid type: null, expected struct HttpConfig");
  EXPECT_EQ(message(source_with(kGoodSearch, R"({"content":"c"})", R"({"rateLimit":{}})")),
            "missing field `maxCount`");
  EXPECT_EQ(message(source_with(kGoodSearch, R"({"content":"c"})", R"({"rateLimit":{"maxCount":3}})")),
            "missing field `fillDuration`");
  EXPECT_EQ(message(source_with(kGoodSearch, R"({"content":"c"})", R"({"header":{"a":1}})")),
            "invalid type: integer `1`, expected a string");
  EXPECT_EQ(message(R"(["n"])"), "invalid length 1, expected struct Source with 7 elements");
  // The bad value is reported although bookSourceName is missing too: absent members are looked
  // for when the object ends.
  EXPECT_EQ(message(R"({"ruleToc":null})"), "invalid type: null, expected struct Toc");
}

// Positions of errors that arise after a value was read: they are placed where the reading of
// the enclosing object or array stopped.
TEST(TextReaderErrors, PositionOfErrorsFoundAfterTheValue) {
  // The untagged value is followed by more members: reading stops before the comma.
  std::string text = source_with(kGoodSearch, R"({} )");
  std::string error = error_of<Source>(text);
  // The default httpConfig is {} followed by a comma, so the search finds the {} of ruleContent.
  // find counts from 0 and columns from 1, so the offset plus 3 is the column of the blank.
  std::size_t after_value = text.find("{} ") + 3;
  EXPECT_EQ(error, "data did not match any variant of untagged enum RuleContent at line 1 column " +
                       std::to_string(after_value));
  // The inline record is checked at the end of its object: after the closing brace.
  std::string search = R"({"bookList":"l","bookUrl":"u","author":"a"})";
  text = source_with(search);
  error = error_of<Source>(text);
  // The offset of search, counted from 0, plus its length is the column of its closing brace,
  // counted from 1.
  EXPECT_EQ(error, "missing field `name` at line 1 column " + std::to_string(text.find(search) + search.size()));
}

}  // namespace
