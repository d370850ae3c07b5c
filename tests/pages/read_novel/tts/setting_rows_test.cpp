/*
 * Checks the rows of the read-aloud settings: the framed panel, the speed, volume and auto-play
 * rows, and the voice chooser. Each row is mounted alone in a 40 by 3 terminal, with its settings
 * held in probe_ outside the component. A test sets the starting values there, presses keys, and
 * then compares either the drawn row or the stored settings. The voice chooser is the one row
 * where these two differ for a while, since it shows a step at once but stores it later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/read_novel/tts/config_rows.h"
#include "pages/read_novel/tts/setting_panel.h"
#include "pages/read_novel/tts/tts_host.h"
#include "pages/read_novel/tts/voice_select.h"
#include "platform/ui/headless.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using testing::expect_rows;
using testing::expect_style;
using widgets::Color;
using widgets::Modifier;
using widgets::Style;

// `text` inside the sides of a 40-cell box.
std::string framed(const std::string& text) {
  // Pads by display width, not bytes, as a Chinese character takes two cells: "音量:0x" is 7 cells
  // wide and gets 31 spaces. The text may be at most 38 cells wide.
  return "│" + text + std::string(38 - text::display_width(text), ' ') + "│";
}

// One component in the host, 40 by 3 cells.
class RowTest : public ::testing::Test {
 protected:
  void show(std::function<ui::Element()> child) {
    term_.emplace([this, child = std::move(child)] { return ui::component<testing::TtsHost>({.probe = &probe_, .child = child}); },
                  40, 3);
    term_->settle();
  }
  TTSConfig config() const { return probe_.config.read([](const TTSConfig& c) { return c.clone_for_display(); }); }
  // Writes the settings directly, past the limits the keys keep, so a row can start from a value
  // such as speed 3. It settles so that the row has seen the values before a key arrives.
  void configure(float speed, float volume, bool auto_play) {
    probe_.config.write([&](TTSConfig& c) {
      c.speed = speed;
      c.volume = volume;
      c.auto_play = auto_play;
    });
    term_->settle();
  }

  testing::TtsProbe probe_;
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(RowTest, ARowBoxIsDimUntilItsRowIsFocusedInAnActivePanel) {
  for (bool active : {false, true}) {
    SCOPED_TRACE(active);
    show([active] {
      return ui::component<SettingPanel>(
          {.title = "标题", .children = ui::elements(ui::text({.text = widgets::Text("内容")})), .is_active = active});
    });
    expect_rows(*term_, 0, {"┌标题──────────────────────────────────┐",
                            "│内容                                  │",
                            "└──────────────────────────────────────┘"});
    if (active) {
      expect_style(*term_, {0, 0, 1, 3}, Style{}.with_fg(Color::LightBlue));
      // Four cells, because the two characters of the title are two cells wide each.
      expect_style(*term_, {1, 0, 4, 1}, Style{}.without_modifier(Modifier::DIM));
      expect_style(*term_, {1, 1, 38, 1}, Style{}.without_modifier(Modifier::DIM));
    } else {
      expect_style(*term_, {0, 0, 40, 3}, Style{}.with_modifier(Modifier::DIM));
      EXPECT_EQ(term_->buffer().cell(0, 0)->fg, Color::Reset);
    }
  }
}

TEST_F(RowTest, AnEmptyTitleLeavesTheTopLinePlain) {
  show([] { return ui::component<SettingPanel>({}); });
  expect_rows(*term_, 0, {"┌──────────────────────────────────────┐"});
}

TEST(OnTenths, StepsStayOnTheGridOfATenth) {
  float speed = 1.0f;
  for (int i = 1; i <= 10; ++i) {
    // Rounds after each step, so the error of adding 0.1f ten times does not build up and the
    // tenth step prints "2".
    speed = on_tenths(speed + 0.1f);
    EXPECT_EQ(shortest_decimal(speed), (i == 10 ? std::string("2") : "1." + std::to_string(i)));
  }
  // 0.25 is exact in binary and so a true half: 2.5 tenths round to 3.
  EXPECT_EQ(on_tenths(0.25f), 0.3f) << "halves away from zero";
  EXPECT_EQ(shortest_decimal(0.5f), "0.5");
  EXPECT_EQ(shortest_decimal(1.0f), "1");
}

// The starting settings, the key pressed on the named row, and the text the row must show
// afterwards.
struct ConfigKeyCase {
  const char* row;
  float speed;
  float volume;
  bool auto_play;
  Code key;
  const char* shown;
};

ui::Element row_named(const std::string& row, bool active) {
  if (row == "speed") return ui::component<SpeedSetting>({.is_active = active});
  if (row == "volume") return ui::component<VolumeSetting>({.is_active = active});
  // Any name other than the two above gives the auto-play row.
  return ui::component<AutoPlaySetting>({.is_active = active});
}

// Speed keys stop at 0.5 and 2, volume keys at 0 and 10. A step checks only the limit it moves
// towards: from 3, Right gives 3.1 and is cut to 2, while Left gives 2.9 and keeps it.
TEST_F(RowTest, SpeedVolumeAndAutoPlayKeysAreBoundedAndShown) {
  const std::vector<ConfigKeyCase> cases = {
      {"speed", 1.0f, 1.0f, false, Code::Right(), "播放速度:1.1x"},
      {"speed", 1.5f, 1.0f, false, Code::Char('h'), "播放速度:1.4x"},
      {"speed", 2.0f, 1.0f, false, Code::Right(), "播放速度:2x"},
      {"speed", 0.5f, 1.0f, false, Code::Left(), "播放速度:0.5x"},
      {"speed", 3.0f, 1.0f, false, Code::Right(), "播放速度:2x"},
      {"speed", 3.0f, 1.0f, false, Code::Left(), "播放速度:2.9x"},
      {"volume", 1.0f, 0.0f, false, Code::Left(), "音量:0x"},
      {"volume", 1.0f, 10.0f, false, Code::Char('l'), "音量:10x"},
      {"volume", 1.0f, 1.0f, false, Code::Left(), "音量:0.9x"},
      {"auto", 1.0f, 1.0f, false, Code::Right(), "自动播放:true"},
      {"auto", 1.0f, 1.0f, true, Code::Right(), "自动播放:true"},
      {"auto", 1.0f, 1.0f, true, Code::Char('h'), "自动播放:false"},
  };
  for (const ConfigKeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.shown);
    show([row = std::string(c.row)] { return row_named(row, true); });
    // probe_ outlives each mounted row, so all three values are set anew, or one case would start
    // from the result of the last.
    configure(c.speed, c.volume, c.auto_play);
    term_->press(c.key);
    expect_rows(*term_, 1, {framed(c.shown)});
  }
}

TEST_F(RowTest, RowKeysDoNothingWhileTheRowIsNotActive) {
  for (const char* row : {"speed", "volume", "auto"}) {
    show([row = std::string(row)] { return row_named(row, false); });
    for (Code key : {Code::Left(), Code::Right(), Code::Char('h'), Code::Char('l')}) term_->press(key);
    const TTSConfig after = config();
    // Nothing has written to the settings in this test, so equality with the defaults means that
    // none of the keys changed any of them.
    EXPECT_EQ(after, TTSConfig{}) << row;
  }
}

// The neighbours follow one fixed order of voices as a ring, with Zf001 first and BfVale last;
// Zm009 comes directly after Zf099.
TEST(VoiceNeighbours, WrapAroundAtBothEnds) {
  EXPECT_EQ(voice_neighbours(TTSVoice::Zf001).previous, TTSVoice::BfVale);
  EXPECT_EQ(voice_neighbours(TTSVoice::Zf001).next, TTSVoice::Zf002);
  EXPECT_EQ(voice_neighbours(TTSVoice::BfVale).next, TTSVoice::Zf001);
  EXPECT_EQ(voice_neighbours(TTSVoice::Zm009).previous, TTSVoice::Zf099);
}

TEST_F(RowTest, TheVoiceChooserShowsTheVoiceBetweenItsNeighboursAndWraps) {
  show([] { return ui::component<VoiceSelect>({.is_active = true}); });
  expect_rows(*term_, 1, {framed("选择声音: bf_valezf_001zf_002")});
  // The border takes one cell and the label with its space ten, so the previous voice starts at
  // column 11. Its 7 cells put the current voice at 18.
  expect_style(*term_, {11, 1, 7, 1}, Style{}.with_modifier(Modifier::DIM));
  expect_style(*term_, {18, 1, 6, 1}, Style{}.with_modifier(Modifier::BOLD));
  term_->press(Code::Left());
  expect_rows(*term_, 1, {framed("选择声音: af_solbf_valezf_001")});
}

TEST_F(RowTest, TheVoiceIsCommittedOnlyASecondAfterTheLastStep) {
  show([] { return ui::component<VoiceSelect>({.is_active = true}); });
  auto voice = [this] { return probe_.config.read([](const TTSConfig& c) { return c.voice; }); };
  // Five steps lead from Zf001 to Zf006. By the check below the first step is 1600 ms old but the
  // last only 800 ms, so the voice is still unchanged only if each step restarts the wait.
  for (int i = 0; i < 5; ++i) {
    term_->press(Code::Char('l'));
    term_->run_for(std::chrono::milliseconds(200));
  }
  term_->run_for(std::chrono::milliseconds(600));
  EXPECT_EQ(voice(), TTSVoice::Zf001) << "still within a second of the last step";
  ASSERT_TRUE(term_->run_until([&] { return voice() == TTSVoice::Zf006; }, std::chrono::seconds(3)));

  // Right then Left within a second commits the voice it started from.
  term_->press(Code::Right());
  term_->press(Code::Left());
  // Longer than the one-second wait, so a commit of the step to the right would have shown by now.
  term_->run_for(std::chrono::milliseconds(1300));
  EXPECT_EQ(voice(), TTSVoice::Zf006);
}

TEST_F(RowTest, TheVoiceChooserIgnoresKeysWhileInactive) {
  show([] { return ui::component<VoiceSelect>({.is_active = false}); });
  term_->press(Code::Right());
  expect_rows(*term_, 1, {framed("选择声音: bf_valezf_001zf_002")});
}

}  // namespace
}  // namespace scrivly
