/*
 * Checks each rule record by itself, in reading from text, in reading from a parsed value and in
 * compact writing. Small template helpers turn a read into "ok" or an error message, so that one
 * table of refusals can be run through both modes. Records accept objects, and except for
 * RuleSearch and RuleContent also arrays in declaration order. RuleContent has two forms with no
 * key naming the form, so the reader chooses by which keys are present and whether their types
 * fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/json.h"
#include "ruvesta/book_source/rule/rule_book_info.h"
#include "ruvesta/book_source/rule/rule_content.h"
#include "ruvesta/book_source/rule/rule_explore_item.h"
#include "ruvesta/book_source/rule/rule_search.h"
#include "ruvesta/book_source/rule/rule_toc.h"

namespace scrivly::ruvesta {
namespace {

// The outcome of reading `text` in both modes: "ok", or the error message (without position).
template <class T>
std::string text_outcome(const std::string& text) {
  // The message leaves out line and column, which lets the same expected string serve for text and
  // for parsed values.
  auto read = json::from_text<T>(text);
  return read ? "ok" : read.error().message();
}

template <class T>
std::string value_outcome(const std::string& text) {
  // The text must be valid JSON here, since nlohmann's parse throws on a syntax error and the
  // exception would end the test.
  auto read = json::from_value<T>(nlohmann::json::parse(text));
  return read ? "ok" : read.error().message();
}

// Reads in both modes and requires equal results, so each successful case in this suite covers the
// two readers at once.
template <class T>
T read_ok(const std::string& text) {
  auto read = json::from_text<T>(text);
  EXPECT_TRUE(read.ok()) << text << ": " << read.error().display();
  auto from_value = json::from_value<T>(nlohmann::json::parse(text));
  EXPECT_TRUE(from_value.ok()) << text;
  // Both results are checked before they are dereferenced, as the expectations above do not stop
  // the function. EXPECT is needed there because gtest's ASSERT macros work only in functions
  // returning void.
  if (read && from_value) {
    EXPECT_EQ(*read, *from_value);
  }
  return read ? std::move(read).value() : T{};
}

template <class T>
std::string compact(const T& value) {
  return json::to_text(value, json::Layout::Compact).value();
}

struct Refusal {
  std::string text;
  std::string message;  // the same in both reading modes
};

template <class T>
void expect_refusals(const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    EXPECT_EQ(text_outcome<T>(c.text), c.message) << c.text;
    EXPECT_EQ(value_outcome<T>(c.text), c.message) << c.text;
  }
}

TEST(RuleSearch, SharesItsObjectWithTheBookRulesAndWritesAllTenKeys) {
  // bookList and bookUrl are mixed with the book rules and with a foreign key, so the reader must
  // sort them out by name and not by place. Writing restores the fixed order and fills the unset
  // rules with empty strings.
  auto rules = read_ok<RuleSearch>(
      R"({"bookUrl": "a@href", "chapterList": [1, {"x": null}], "name": "", "bookList": ".book", "author": "",
          "kind": ".kind@text"})");
  EXPECT_EQ(rules.book_list, ".book");
  EXPECT_EQ(rules.info.kind, ".kind@text");
  EXPECT_EQ(compact(rules),
            R"({"bookList":".book","bookUrl":"a@href","name":"","author":"","coverUrl":"","intro":"","kind":".kind@text",)"
            R"("lastChapter":"","tocUrl":"","wordCount":""})")
      << "keys of other records are dropped";
}

TEST(RuleSearch, RefusesMissingKeysInOrderAndNullRules) {
  // Key names are case-sensitive, so BookList does not count as bookList. The two cases with
  // `"name": 1` show the order of checks: a missing bookList is reported before the wrong type
  // inside the book rules, and the type error appears once bookList is there.
  expect_refusals<RuleSearch>({
      {R"({"bookList": "", "bookUrl": "", "author": ""})", "missing field `name`"},
      {R"({"bookUrl": "", "author": ""})", "missing field `bookList`"},
      {R"({"BookList": "", "bookUrl": "", "name": "", "author": ""})", "missing field `bookList`"},
      {R"({"bookList": "", "name": "", "author": ""})", "missing field `bookUrl`"},
      {R"({"bookList": "", "bookUrl": "", "name": "", "author": "", "coverUrl": null})",
       "invalid type: null, expected a string"},
      {R"(["", "", "", ""])", "invalid type: sequence, expected struct RuleSearch"},
      {R"({"name": 1, "bookUrl": "", "author": ""})", "missing field `bookList`"},
      {R"({"name": 1, "bookList": "", "bookUrl": "", "author": ""})", "invalid type: integer `1`, expected a string"},
      {R"({"bookList": "", "bookUrl": "", "name": "", "Author": ""})", "missing field `author`"},
  });
  EXPECT_EQ(text_outcome<RuleSearch>(R"({"bookList": "", "bookUrl": "", "name": "", "name": "", "author": ""})"),
            "duplicate field `name`");
  // Two faults compete here, and the repeated bookList is named rather than the number given for
  // name.
  EXPECT_EQ(text_outcome<RuleSearch>(R"({"bookList": "", "bookList": "", "bookUrl": "", "name": 1, "author": ""})"),
            "duplicate field `bookList`");
}

// In text a key given twice in one record object fails; a parsed value kept only its last value.
template <class T>
void expect_repeat(const std::string& text, const std::string& duplicate, const T& last) {
  EXPECT_EQ(text_outcome<T>(text), duplicate) << text;
  // nlohmann::json keeps one value per key, so the repeat is already gone when the record is read
  // and `last` is what remains.
  auto from_value = json::from_value<T>(nlohmann::json::parse(text));
  ASSERT_TRUE(from_value.ok()) << text;
  EXPECT_EQ(*from_value, last) << text;
}

TEST(RuleRecords, ARepeatedKeyFailsInTextAndKeepsTheLastValueInAParsedValue) {
  expect_repeat(R"({"name": "a", "author": "", "name": "b"})", "duplicate field `name`",
                RuleBookInfo{"b", "", "", "", "", "", "", ""});
  expect_repeat(R"({"chapterList": "a", "chapterName": "", "chapterUrl": "", "chapterList": "b"})",
                "duplicate field `chapterList`", RuleToc{"b", "", ""});
  expect_repeat(R"({"title": "a", "url": "u", "title": "b"})", "duplicate field `title`", RuleExploreItem{"b", "u"});
  // coverUrl belongs to the book rules inside RuleSearch, so this shows that repeats are noticed
  // for the shared keys as well as for bookList and bookUrl.
  expect_repeat(R"({"bookList": "", "bookUrl": "", "name": "", "author": "", "coverUrl": "a", "coverUrl": "b"})",
                "duplicate field `coverUrl`", RuleSearch{"", "", RuleBookInfo{"", "", "b", "", "", "", "", ""}});
  EXPECT_EQ(text_outcome<RuleSearch>(R"({"bookList": "", "bookUrl": "", "name": "", "author": "", "x": 1, "x": 2})"),
            "ok")
      << "keys of other records may repeat";
}

TEST(RuleBookInfo, ReadsObjectsAndArraysWithOptionalRulesEmpty) {
  // Two elements are enough, because name and author are required and the six rules after them
  // default to empty.
  auto from_array = read_ok<RuleBookInfo>(R"(["h1@text", ".author@text"])");
  EXPECT_EQ(from_array, (RuleBookInfo{"h1@text", ".author@text", "", "", "", "", "", ""}));
  auto from_object = read_ok<RuleBookInfo>(R"({"author": "b", "name": "a", "wordCount": "w"})");
  EXPECT_EQ(from_object.word_count, "w");
  EXPECT_EQ(compact(from_object),
            R"({"name":"a","author":"b","coverUrl":"","intro":"","kind":"","lastChapter":"","tocUrl":"","wordCount":"w"})");
  // One element is too few, and the message states the full length of 8 although 2 would do. An
  // optional rule may be left out but not set to null.
  expect_refusals<RuleBookInfo>({
      {R"(["h1@text"])", "invalid length 1, expected struct RuleBookInfo with 8 elements"},
      {R"({"name": "a", "author": "b", "coverUrl": null})", "invalid type: null, expected a string"},
      {R"({"name": "a"})", "missing field `author`"},
      {R"("name")", R"(invalid type: string "name", expected struct RuleBookInfo)"},
      {R"(["a", null])", "invalid type: null, expected a string"},
      {"[]", "invalid length 0, expected struct RuleBookInfo with 8 elements"},
  });
  EXPECT_EQ(read_ok<RuleBookInfo>(R"(["a", "b", "c", "d", "e", "f", "g", "h"])").word_count, "h");
  EXPECT_NE(text_outcome<RuleBookInfo>(R"(["a", "b", "c", "d", "e", "f", "g", "h", "i"])"), "ok") << "nine texts";
  EXPECT_NE(value_outcome<RuleBookInfo>(R"(["a", "b", "c", "d", "e", "f", "g", "h", "i"])"), "ok");
}

TEST(RuleToc, NeedsAllThreeRules) {
  EXPECT_EQ(read_ok<RuleToc>(R"(["li", "a@text", "a@href"])"), (RuleToc{"li", "a@text", "a@href"}));
  // Unlike RuleBookInfo, no rule has a default here, so an array of two is already too short.
  expect_refusals<RuleToc>({
      {R"(["li", "a@text"])", "invalid length 2, expected struct RuleToc with 3 elements"},
      {R"({"chapterList": "li", "chapterName": ""})", "missing field `chapterUrl`"},
      {"null", "invalid type: null, expected struct RuleToc"},
  });
  EXPECT_NE(text_outcome<RuleToc>(R"(["li", "a@text", "a@href", "x"])"), "ok") << "surplus elements";
  EXPECT_NE(value_outcome<RuleToc>(R"(["li", "a@text", "a@href", "x"])"), "ok");
  EXPECT_EQ(compact(RuleToc{"a", "b", "c"}), R"({"chapterList":"a","chapterName":"b","chapterUrl":"c"})");
}

TEST(RuleExploreItem, ReadsBothFormsAndWritesTitleThenUrl) {
  // The object gives url first and the array gives title first, yet both must yield the same
  // record: objects go by key, arrays by declaration order.
  EXPECT_EQ(read_ok<RuleExploreItem>(R"({"url": "u", "title": "t"})"), (RuleExploreItem{"t", "u"}));
  EXPECT_EQ(read_ok<RuleExploreItem>(R"(["t", "u"])"), (RuleExploreItem{"t", "u"}));
  expect_refusals<RuleExploreItem>({
      {R"(["t"])", "invalid length 1, expected struct RuleExploreItem with 2 elements"},
      {R"({"title": "t"})", "missing field `url`"},
      {R"({"title": null, "url": "u"})", "invalid type: null, expected a string"},
  });
  EXPECT_NE(text_outcome<RuleExploreItem>(R"(["t", "u", "x"])"), "ok") << "surplus elements";
  EXPECT_EQ(compact(RuleExploreItem{"t", "u"}), R"({"title":"t","url":"u"})");
}

TEST(RuleContent, TellsItsFormsApartByTheKeysPresent) {
  struct Case {
    std::string text;
    RuleContent expected;
    std::string written;
  };
  // The paged form needs all four keys with fitting types, and start must be written as an integer
  // within u64. So 0 and 18446744073709551615 pass, while "2", -1, 1.5, 1.0, 1e2 and
  // 18446744073709551616, one above the maximum, fall back to the form with content alone. That is
  // no error: the other keys are dropped, as the written text shows.
  const std::vector<Case> cases = {
      {R"({"content": "c", "nextContentUrl": "n", "start": 0, "end": "e"})", RuleContentMore{"c", "n", 0, "e"},
       R"({"content":"c","nextContentUrl":"n","start":0,"end":"e"})"},
      {R"({"end": "e", "start": 18446744073709551615, "nextContentUrl": "n", "content": "c", "x": [1]})",
       RuleContentMore{"c", "n", 18446744073709551615u, "e"},
       R"({"content":"c","nextContentUrl":"n","start":18446744073709551615,"end":"e"})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": "2", "end": "e"})", RuleContentOne{"c"}, R"({"content":"c"})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": -1, "end": "e"})", RuleContentOne{"c"}, R"({"content":"c"})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": 1.5, "end": "e"})", RuleContentOne{"c"}, R"({"content":"c"})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": 1e2, "end": "e"})", RuleContentOne{"c"}, R"({"content":"c"})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": 18446744073709551616, "end": "e"})", RuleContentOne{"c"},
       R"({"content":"c"})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": 1})", RuleContentOne{"c"}, R"({"content":"c"})"},
      {R"({"content": ""})", RuleContentOne{""}, R"({"content":""})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": 1.0, "end": "e"})", RuleContentOne{"c"},
       R"({"content":"c"})"},
      {R"({"content": "c", "nextContentUrl": null, "start": 1, "end": "e"})", RuleContentOne{"c"}, R"({"content":"c"})"},
      {R"({"content": "c", "nextContentUrl": "n", "start": 1, "end": 2})", RuleContentOne{"c"}, R"({"content":"c"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RuleContent read = read_ok<RuleContent>(c.text);
    EXPECT_EQ(read, c.expected);
    EXPECT_EQ(compact(read), c.written);
  }
  const std::string no_variant = "data did not match any variant of untagged enum RuleContent";
  // Every form needs content as a string, so without it neither matches. The message is the same
  // whatever the cause, since no single form's error can stand for both.
  expect_refusals<RuleContent>({
      {"{}", no_variant},
      {R"({"content": 5})", no_variant},
      {R"("content")", no_variant},
      {R"(["c", "n", 1, "e"])", no_variant},
      {"null", no_variant},
      {R"({"content": null})", no_variant},
      {R"({"content": null, "nextContentUrl": "n", "start": 1, "end": "e"})", no_variant},
      {R"({"nextContentUrl": "n", "start": 1, "end": "e"})", no_variant},
  });
  // Text and parsed value disagree here: the text falls back to content alone, whereas parsing
  // keeps the later start, 2, and so still fits the paged form.
  const std::string repeated_start = R"({"content": "c", "nextContentUrl": "n", "start": 1, "start": 2, "end": "e"})";
  EXPECT_EQ(compact(json::from_text<RuleContent>(repeated_start).value()), R"({"content":"c"})")
      << "in text a repeated key rules out the paged form";
  EXPECT_EQ(json::from_value<RuleContent>(nlohmann::json::parse(repeated_start)).value(),
            RuleContent(RuleContentMore{"c", "n", 2, "e"}));
  // Both forms contain content, so repeating that key leaves no form to fall back to.
  EXPECT_EQ(text_outcome<RuleContent>(R"({"content": "a", "content": "b"})"), no_variant) << "a repeated key";
}

}  // namespace
}  // namespace scrivly::ruvesta
