/*
 * Runs JSONPath texts through parse and select and compares the outcome with tables of expected
 * text. Successful paths are applied to one shared document and the selected nodes are joined in
 * selection order, so order and repetition are checked along with content. Failing paths are
 * checked for message and position. A separate test builds its own nested array to show how a
 * selection that grows too large ends up empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/jsonpath/jsonpath.h"

namespace scrivly::jsonpath {
namespace {

using Json = nlohmann::json;

// Parsed once, on first use, and kept until the program ends. The pointers that select returns
// therefore stay valid in every test that uses it. Members come out in key order, not in the order
// written here, as the dump expected for "$" shows.
const Json& fixture() {
  static const Json value = Json::parse(R"({
    "data": {
      "title": "书名",
      "count": 3,
      "list": [
        {"id": 1, "name": "a", "price": 8.5, "tags": ["x"]},
        {"id": 2, "name": "b", "price": 12},
        {"id": 3, "name": "c", "vip": false}
      ],
      "empty": [],
      "nothing": null,
      "odd key": "spaced",
      "it's": "quoted"
    },
    "limit": 2,
    "matrix": [[1, 2], [3]]
  })");
  return value;
}

// The selected values as compact JSON, joined by spaces; "" when nothing is selected.
std::string select_text(std::string_view path) {
  auto parsed = JsonPath::parse(path);
  // A parse error becomes visible text, so a path that fails to parse cannot pass for one that
  // selects nothing.
  if (!parsed.ok()) return "error: " + parsed.error().display();
  std::string out;
  for (const Json* value : parsed->select(fixture())) {
    if (!out.empty()) out += ' ';
    out += value->dump();
  }
  return out;
}

struct SelectCase {
  const char* path;
  const char* expected;
};

// Both instantiations below feed this one body. The slices at the 64-bit limits still end: with a
// step of 9223372036854775807 the walk takes index 0, and the next step lies past the end, so one
// id comes out.
class Select : public ::testing::TestWithParam<SelectCase> {};

TEST_P(Select, GivesValuesInSelectionOrder) { EXPECT_EQ(select_text(GetParam().path), GetParam().expected); }

// Some expectations worth tracing: [5:1:-2] on three elements starts at the last index, 2, and
// stops before 1, giving id 3. "$.matrix..*" lists the children of matrix before going into them.
// [*,0,*] picks rows [1,2] [3] [1,2] [1,2] [3], so the values repeat in that order. In filters a
// missing member is not equal to null but does differ from 1, ordering a string against a number
// is false, and a bare path such as @.price asks whether the member exists.
INSTANTIATE_TEST_SUITE_P(
    Forms, Select,
    ::testing::Values(
        SelectCase{"$.limit", "2"},
        SelectCase{"$", R"({"data":{"count":3,"empty":[],"it's":"quoted","list":[{"id":1,"name":"a","price":8.5,"tags":["x"]},{"id":2,"name":"b","price":12},{"id":3,"name":"c","vip":false}],"nothing":null,"odd key":"spaced","title":"书名"},"limit":2,"matrix":[[1,2],[3]]})"},
        SelectCase{"$.data.title", R"("书名")"},
        SelectCase{"$['data']['title']", R"("书名")"},
        SelectCase{R"($["data"]["odd key"])", R"("spaced")"},
        SelectCase{R"($.data['it\'s'])", R"("quoted")"},
        SelectCase{R"($.data["\u4e66"])", ""},
        SelectCase{"$.data.list[0].name", R"("a")"},
        SelectCase{"$.data.list[-1].name", R"("c")"},
        SelectCase{"$.data.list[*].id", "1 2 3"},
        SelectCase{"$.data.list.*.id", "1 2 3"},
        SelectCase{"$.data.list[1:].id", "2 3"},
        SelectCase{"$.data.list[:2].id", "1 2"},
        SelectCase{"$.data.list[::2].id", "1 3"},
        SelectCase{"$.data.list[::-1].id", "3 2 1"},
        SelectCase{"$.data.list[-2:].id", "2 3"},
        SelectCase{"$.data.list[5:1:-2].id", "3"},
        SelectCase{"$.data.list[2,0].id", "3 1"},
        SelectCase{"$.data.list[0]['id','name']", R"(1 "a")"},
        SelectCase{"$..id", "1 2 3"},
        SelectCase{"$..tags[0]", R"("x")"},
        SelectCase{"$.matrix..*", "[1,2] [3] 1 2 3"},
        SelectCase{"$.matrix[*][0]", "1 3"},
        // A node selected again gives its values again, where it stands.
        SelectCase{"$.matrix[0,1,0][0,1]", "1 2 3 1 2"},
        SelectCase{"$.matrix[0,1,0]..[*]", "1 2 3 1 2"},
        SelectCase{"$.matrix[1,0,1][1]", "2"},
        SelectCase{"$.matrix..[*]..[*]", "1 2 3"},
        SelectCase{"$.matrix[*,0,*]..*", "1 2 3 1 2 1 2 3"},
        SelectCase{"$.data.list[0,0].tags[0,0][0]", ""},
        SelectCase{"$.data.list[?(@.id > 1)].name", R"("b" "c")"},
        SelectCase{"$.data.list[?(@.id >= 2)].id", "2 3"},
        SelectCase{"$.data.list[?(@.id < 2)].id", "1"},
        SelectCase{"$.data.list[?(@.id <= 2)].id", "1 2"},
        SelectCase{"$.data.list[?(@.name == 'b')].id", "2"},
        SelectCase{R"($.data.list[?(@.name != "b")].id)", "1 3"},
        SelectCase{"$.data.list[?(@.price)].id", "1 2"},
        SelectCase{"$.data.list[?(@.vip == false)].id", "3"},
        SelectCase{"$.data.list[?(@.price == 12.0)].id", "2"},
        SelectCase{"$.data.list[?(@.id == $.limit)].name", R"("b")"},
        SelectCase{"$.data.list[?@.tags[0] == 'x'].id", "1"},
        SelectCase{"$.data.list[?(@.name > 1)].id", ""},
        SelectCase{"$.data.list[?(@.missing == null)].id", ""},
        SelectCase{"$.data.list[?(@.missing != 1)].id", "1 2 3"},
        SelectCase{" $.limit ", "2"}));

// Paths that parse but select nothing.
INSTANTIATE_TEST_SUITE_P(
    NothingSelected, Select,
    ::testing::Values(SelectCase{"$.missing", ""}, SelectCase{"$.data.title.length", ""},
                      SelectCase{"$.data.list[3]", ""}, SelectCase{"$.data.list[-4]", ""},
                      SelectCase{"$.data.empty[*]", ""}, SelectCase{"$.data.count[*]", ""},
                      SelectCase{"$.data.list[0:3:0]", ""}, SelectCase{"$.data.list[2:1]", ""},
                      SelectCase{"$.data.title[0]", ""}, SelectCase{"$.data[0]", ""},
                      SelectCase{"$.data.list[?(@.id > 9)]", ""}, SelectCase{"$..nope", ""},
                      SelectCase{"$.data.list[9223372036854775807]", ""},
                      SelectCase{"$.data.list[-9223372036854775808:9223372036854775807:9223372036854775807].id", "1"},
                      SelectCase{"$.data.list[9223372036854775807:-9223372036854775808:-9223372036854775808].id", "3"}));

TEST(Select, NullMemberIsSelected) {
  // A member holding null counts as a result and prints "null", whereas a missing member gives the
  // empty text.
  EXPECT_EQ(select_text("$.data.nothing"), "null");
}

// Each [0,0] doubles the selection of a one-element array nested in the next.
TEST(Select, ASelectionPastTheLimitSelectsNothing) {
  Json nested = 0;
  // With 22 levels, even 21 index steps still land on an array, so an empty result below cannot
  // come from running out of nesting.
  for (int level = 0; level < 22; ++level) nested = Json::array({nested});
  std::string doubling_19 = "$";
  for (int i = 0; i < 19; ++i) doubling_19 += "[0,0]";
  const std::string doubling_21 = doubling_19 + "[0,0][0,0]";
  // Nineteen doublings of one node give 524288 pointers to the same element, and the full count is
  // returned.
  EXPECT_EQ(JsonPath::parse(doubling_19)->select(nested).size(), std::size_t{1} << 19);
  // Twenty-one doublings would give 2097152 nodes. The result is empty rather than cut short, so a
  // caller does not receive a partial selection.
  EXPECT_TRUE(JsonPath::parse(doubling_21)->select(nested).empty());
}

struct ErrorCase {
  const char* path;
  const char* message;
  // Counted from 0 within the path text; equal to the text's length when the text ends too early.
  std::size_t position;
};

class ParseFailure : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseFailure, NamesTheFault) {
  auto parsed = JsonPath::parse(GetParam().path);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().message(), GetParam().message);
  EXPECT_EQ(parsed.error().position(), GetParam().position);
}

// The position points at what could not be read. In "$[1:99999999999999999999]" that is 4, where
// the second number begins, and in "$['\\q']" it is 3, the backslash itself. "$.a[0" stops at its
// end, 5. The two unclosed filters share position 11 but not the message: one meets ']' there, the
// other has no more text and names the ')' it needs. A lone literal in a filter is refused just
// after it, at 5 in "$[?(1)]".
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFailure,
    ::testing::Values(ErrorCase{"", "empty path", 0}, ErrorCase{"data.name", "a path starts with '$'", 0},
                      ErrorCase{"$.", "expected a member name after '.'", 2},
                      ErrorCase{"$.a[0", "expected ']'", 5}, ErrorCase{"$.a[]", "empty selector", 4},
                      ErrorCase{"$.a['x", "unterminated string", 6}, ErrorCase{"$a", "unexpected character 'a'", 1},
                      ErrorCase{"$.a[0 1]", "unexpected character '1'", 6},
                      ErrorCase{"$['\\q']", "invalid escape in string", 3},
                      ErrorCase{"$[9223372036854775808]", "number too large to fit in target type", 2},
                      ErrorCase{"$[-9223372036854775809]", "number too small to fit in target type", 2},
                      ErrorCase{"$[1:99999999999999999999]", "number too large to fit in target type", 4},
                      ErrorCase{"$[-]", "invalid digit found in string", 2},
                      ErrorCase{"$[?(@.a > 1]", "unexpected character ']'", 11},
                      ErrorCase{"$[?(@.a > 1", "expected ')'", 11},
                      ErrorCase{"$[?(1)]", "a filter without a comparison needs a path starting with '@' or '$'", 5},
                      ErrorCase{"$[?(@.a == )]", "unexpected character ')'", 11},
                      ErrorCase{"$[?(@[*])]", "a filter path takes only names and indexes", 6}));

TEST(ParseFailure, DisplayAndDebugTexts) {
  auto parsed = JsonPath::parse("$.a[0");
  ASSERT_FALSE(parsed.ok());
  // The display text adds the position before the message, while the debug text quotes the message
  // and puts the position last.
  EXPECT_EQ(parsed.error().display(), "JSONPath parse error at position 5: expected ']'");
  EXPECT_EQ(parsed.error().debug(), R"(ParseError { message: "expected ']'", position: 5 })");
}

}  // namespace
}  // namespace scrivly::jsonpath
