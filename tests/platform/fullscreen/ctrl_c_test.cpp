/*
 * Runs is_ctrl_c over a table of terminal events and compares each answer with the one stored in
 * the case. The only true case is a press of lower-case c with Control and no other modifier; the
 * others vary the modifiers, the key, the kind of key event or the type of event. The last
 * argument of the suite turns each case's name into a test name.
 */
#include <gtest/gtest.h>

#include "platform/term/event.h"
#include "platform/ui/headless.h"

namespace scrivly::ui {
namespace {

using term::KeyCode;
using term::KeyEvent;
using term::KeyEventKind;
using M = term::KeyModifiers;

struct CtrlCCase {
  const char* name;
  term::Event event;
  bool is_ctrl_c;
};

// Keeps the test names short and stable (gtest would otherwise list the case's bytes).
void PrintTo(const CtrlCCase& c, std::ostream* out) { *out << c.name; }

class CtrlCTable : public ::testing::TestWithParam<CtrlCCase> {};

TEST_P(CtrlCTable, OnlyAPressOfCWithExactlyControl) {
  EXPECT_EQ(is_ctrl_c(GetParam().event), GetParam().is_ctrl_c) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CtrlCTable,
    ::testing::Values(CtrlCCase{"ctrl c", KeyEvent(KeyCode::Char(U'c'), M::CONTROL), true},
                      CtrlCCase{"plain c", KeyEvent(KeyCode::Char(U'c')), false},
                      CtrlCCase{"ctrl shift c", KeyEvent(KeyCode::Char(U'c'), M::CONTROL | M::SHIFT), false},
                      CtrlCCase{"ctrl shift upper C", KeyEvent(KeyCode::Char(U'C'), M::CONTROL | M::SHIFT), false},
                      CtrlCCase{"ctrl alt c", KeyEvent(KeyCode::Char(U'c'), M::CONTROL | M::ALT), false},
                      CtrlCCase{"ctrl meta c", KeyEvent(KeyCode::Char(U'c'), M::CONTROL | M::META), false},
                      CtrlCCase{"ctrl c repeat", KeyEvent(KeyCode::Char(U'c'), M::CONTROL, KeyEventKind::Repeat), false},
                      CtrlCCase{"ctrl c release", KeyEvent(KeyCode::Char(U'c'), M::CONTROL, KeyEventKind::Release), false},
                      CtrlCCase{"ctrl d", KeyEvent(KeyCode::Char(U'd'), M::CONTROL), false},
                      CtrlCCase{"paste of c", term::Paste{"c"}, false}),
    [](const auto& info) {
      std::string name = info.param.name;
      // gtest accepts only letters, digits and underscores here, so "ctrl shift c" becomes
      // "ctrl_shift_c". Names must still differ after this step. The cast matters because isalnum
      // is undefined for a negative char.
      for (auto& c : name) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace scrivly::ui
