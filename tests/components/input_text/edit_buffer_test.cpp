/*
 * Checks the text editing keys on an EditBuffer without any drawing. Each table row builds a
 * buffer with its caret at a given place, sends keys through apply_edit_key and compares the text
 * and caret, and for single keys also whether the key was handled. The second table follows word
 * motions over several keys, where each key starts from the caret the previous one left.
 */
#include "components/input_text/edit_buffer.h"

#include <gtest/gtest.h>

#include "components/input_text/edit_buffer_at.h"

#include <string>
#include <vector>

namespace scrivly {
namespace {

using Kind = term::KeyCode::Kind;
using M = term::KeyModifiers;
using Code = term::KeyCode;

struct EditCase {
  // Becomes part of the test's name, so it must be unique in its table and use only letters and
  // digits.
  const char* name;
  std::string text;
  // Counted in characters, not bytes. The helper only moves left from where a new buffer starts,
  // so a value past the end of the text would not be reached.
  std::size_t caret;
  Code key;
  M modifiers;
  // False means the key was left for others. A key that is recognised but has nothing to do still
  // counts as handled, such as Backspace at the start.
  bool handled;
  std::string text_after;
  std::size_t caret_after;
};

class EditingKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditingKeys, ChangeTheTextAndCaret) {
  const EditCase& c = GetParam();
  EditBuffer b = testing::edit_buffer_at(c.text, c.caret);
  EXPECT_EQ(apply_edit_key(b, term::KeyEvent{c.key, c.modifiers}), c.handled);
  EXPECT_EQ(b.edit_text(), c.text_after);
  EXPECT_EQ(b.caret(), c.caret_after);
}

// Alt and Meta are kept apart because they are not interchangeable: both delete a word with
// Backspace, but only Meta moves by words with b and f.
const M kNone{};
const M kShift{M::SHIFT};
const M kCtrl{M::CONTROL};
const M kAlt{M::ALT};
const M kMeta{M::META};

// Some bindings differ from what shell users may expect. Ctrl+U empties the whole text, not just
// the part before the caret: "abcdef" at 2 becomes "". Meta+D deletes the word before the caret.
// Word deletion runs to a word start, so Ctrl+W on "hello, world" leaves "hello, ", and a second
// one removes the word together with its comma and space.
INSTANTIATE_TEST_SUITE_P(
    EditBuffer, EditingKeys,
    ::testing::Values(
        EditCase{"Insert", "ac", 1, Code::Char('b'), kNone, true, "abc", 2},
        EditCase{"InsertWithShift", "ac", 1, Code::Char('B'), kShift, true, "aBc", 2},
        EditCase{"InsertChinese", "搜书", 1, Code::Char(U'索'), kNone, true, "搜索书", 2},
        EditCase{"CharWithAltIsNotInserted", "ac", 1, Code::Char('b'), kAlt, false, "ac", 1},
        EditCase{"Backspace", "abc", 2, Code::Backspace(), kNone, true, "ac", 1},
        EditCase{"BackspaceAtStart", "abc", 0, Code::Backspace(), kNone, true, "abc", 0},
        EditCase{"CtrlBackspaceDoesNothing", "abc", 2, Code::Backspace(), kCtrl, false, "abc", 2},
        EditCase{"AltBackspaceWord", "foo bar", 7, Code::Backspace(), kAlt, true, "foo ", 4},
        EditCase{"MetaBackspaceWord", "foo bar", 7, Code::Backspace(), kMeta, true, "foo ", 4},
        EditCase{"Delete", "abc", 1, Code::Delete(), kNone, true, "ac", 1},
        EditCase{"DeleteAtEnd", "abc", 3, Code::Delete(), kNone, true, "abc", 3},
        EditCase{"CtrlDeleteWord", "hello, world", 0, Code::Delete(), kCtrl, true, "world", 0},
        EditCase{"Left", "abc", 2, Code::Left(), kNone, true, "abc", 1},
        EditCase{"LeftAtStart", "abc", 0, Code::Left(), kNone, true, "abc", 0},
        EditCase{"ShiftLeftDoesNothing", "abc", 2, Code::Left(), kShift, false, "abc", 2},
        EditCase{"Right", "abc", 2, Code::Right(), kNone, true, "abc", 3},
        EditCase{"RightAtEnd", "abc", 3, Code::Right(), kNone, true, "abc", 3},
        EditCase{"Home", "abc", 2, Code::Home(), kNone, true, "abc", 0},
        EditCase{"End", "abc", 1, Code::End(), kNone, true, "abc", 3},
        EditCase{"CtrlA", "abc", 2, Code::Char('a'), kCtrl, true, "abc", 0},
        EditCase{"CtrlB", "abc", 2, Code::Char('b'), kCtrl, true, "abc", 1},
        EditCase{"CtrlE", "abc", 1, Code::Char('e'), kCtrl, true, "abc", 3},
        EditCase{"CtrlF", "abc", 1, Code::Char('f'), kCtrl, true, "abc", 2},
        EditCase{"CtrlH", "abc", 1, Code::Char('h'), kCtrl, true, "bc", 0},
        EditCase{"CtrlK", "abcdef", 2, Code::Char('k'), kCtrl, true, "ab", 2},
        EditCase{"CtrlU", "abcdef", 2, Code::Char('u'), kCtrl, true, "", 0},
        EditCase{"CtrlW", "hello, world", 12, Code::Char('w'), kCtrl, true, "hello, ", 7},
        EditCase{"CtrlWAgain", "hello, ", 7, Code::Char('w'), kCtrl, true, "", 0},
        EditCase{"OtherCtrlLetter", "abc", 1, Code::Char('x'), kCtrl, false, "abc", 1},
        EditCase{"MetaB", "hello, world", 12, Code::Char('b'), kMeta, true, "hello, world", 7},
        EditCase{"MetaF", "hello, world", 0, Code::Char('f'), kMeta, true, "hello, world", 7},
        EditCase{"MetaDDeletesTheWordBefore", "hello, world", 12, Code::Char('d'), kMeta, true, "hello, ", 7},
        EditCase{"AltBIsNotMeta", "hello, world", 12, Code::Char('b'), kAlt, false, "hello, world", 12},
        EditCase{"Up", "abc", 1, Code::Up(), kNone, false, "abc", 1},
        EditCase{"Tab", "abc", 1, Code::Tab(), kNone, false, "abc", 1},
        EditCase{"F1", "abc", 1, Code::F(1), kNone, false, "abc", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct MotionCase {
  const char* name;
  std::string text;
  std::size_t caret;
  std::vector<Code> keys;  // each with Ctrl
  // The caret expected after each key, one entry for each entry in `keys`.
  std::vector<std::size_t> carets;
};

class WordMotions : public ::testing::TestWithParam<MotionCase> {};

TEST_P(WordMotions, StopAtWordStarts) {
  const MotionCase& c = GetParam();
  EditBuffer b = testing::edit_buffer_at(c.text, c.caret);
  std::vector<std::size_t> carets;
  for (const Code& key : c.keys) {
    // The return value is not looked at here; only the caret trail is compared.
    apply_edit_key(b, term::KeyEvent{key, kCtrl});
    carets.push_back(b.caret());
  }
  EXPECT_EQ(carets, c.carets);
}

// A motion stops at the start of a word or at an end of the text: from 12 in "hello, world", Left
// gives 7 and then 0, Right gives 7 and then 12. Underscore, hyphen and the full-width comma
// separate words. Letters, digits and Chinese characters join into one word, so in "第12章 x" Right
// goes from 0 straight to the x at 5.
INSTANTIATE_TEST_SUITE_P(
    EditBuffer, WordMotions,
    ::testing::Values(
        MotionCase{"Ascii", "hello, world", 12, {Code::Left(), Code::Left(), Code::Right(), Code::Right()}, {7, 0, 7, 12}},
        MotionCase{"UnderscoreSeparates", "a_b", 3, {Code::Left(), Code::Left()}, {2, 0}},
        MotionCase{"HyphenSeparates", "a-b", 0, {Code::Right(), Code::Right()}, {2, 3}},
        MotionCase{"Chinese", "搜索 书籍", 5, {Code::Left(), Code::Left(), Code::Right(), Code::Right()}, {3, 0, 3, 5}},
        MotionCase{"FullWidthComma", "你好，世界", 5, {Code::Left(), Code::Left()}, {3, 0}},
        MotionCase{"DigitsAreWordCharacters", "第12章 x", 0, {Code::Right()}, {5}},
        MotionCase{"MixedScripts", "abc中文 def", 9, {Code::Left(), Code::Left()}, {6, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditBuffer, CountsInCharactersNotBytes) {
  EditBuffer b = testing::edit_buffer_at("搜索 书籍", 5);
  // Four Chinese characters of 3 bytes each in UTF-8 and one space: 13 bytes, though the caret is
  // at 5.
  EXPECT_EQ(b.edit_text().size(), 13u);
  // Goes from 5 to 3, just after the space, so the Backspace below removes the space and leaves
  // the caret at 2.
  apply_edit_key(b, term::KeyEvent{Code::Left(), kCtrl});
  apply_edit_key(b, term::KeyEvent{Code::Backspace(), kNone});
  EXPECT_EQ(b.edit_text(), "搜索书籍");
  EXPECT_EQ(b.caret(), 2u);
}

}  // namespace
}  // namespace scrivly
