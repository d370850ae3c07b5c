/*
 * Drives the read-aloud settings panel in a headless terminal and checks its rows, its key
 * handling and the moment the speech engine is loaded. A test calls show to draw the panel with
 * given open and active flags, sends keys through the terminal, then reads results from the drawn
 * text, from cell colours or from the state handles in probe_. Tests that need an engine place the
 * model files under the temporary home before the first show.
 */
#include "pages/read_novel/tts/tts_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pages/read_novel/tts/tts_host.h"
#include "platform/ui/headless.h"
#include "support/screen.h"
#include "support/temp_home.h"
#include "vocalith/engine/tts_engine.h"
#include "vocalith/support/engine_files.h"
#include "vocalith/model/model_files.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using widgets::Color;

class TtsSettingsTest : public ::testing::Test {
 protected:
  TtsSettingsTest() {
    // A default device that takes the sound into /dev/null, so that the engine load finds one
    // (the null device is not paced: a real file would grow without end).
    std::ofstream(home_.path() / ".asoundrc")
        << "pcm.!default { type file slave.pcm \"null\" file \"/dev/null\" format \"raw\" }\n";
  }
  // Builds the terminal on the first call only. The root closure reads open_ and active_ at each
  // draw, so a later call changes the flags and redraws the same terminal instead of starting a
  // new one.
  void show(bool open, bool active) {
    open_ = open;
    active_ = active;
    if (!term_) {
      term_.emplace(
          [this] {
            return ui::component<testing::TtsHost>({.probe = &probe_, .child = [this] {
                                                      return ui::component<TTSSettings>({.open = open_, .is_active = active_});
                                                    }});
          },
          60, 30);
    }
    term_->draw();
    term_->settle();
  }
  // The row whose box has the highlighted border, or -1.
  int highlighted_row() const {
    const auto lines = term_->lines();
    for (std::size_t y = 0; y < lines.size(); ++y) {
      const auto at = lines[y].find("┌听书设置");
      if (at == std::string::npos) continue;
      // find gives a byte offset but the buffer is addressed in columns, so the text before the
      // title is measured by display width. One more column steps over the outer border.
      const auto x = static_cast<std::uint16_t>(text::display_width(lines[y].substr(0, at)) + 1);
      for (int row = 0; row < 6; ++row) {
        const widgets::Cell* corner = term_->buffer().cell(x, static_cast<std::uint16_t>(y + 1 + 3 * row));
        if (corner && corner->symbol == "┌" && corner->fg == Color::LightBlue) return row;
      }
    }
    return -1;
  }
  void place_model_files() {
    const testing::EngineFiles files(home_.path() / ".vocalith" / "kokoro");
    files.copy_model();
    files.write_good_voices();
  }

  // Declared first, so it is destroyed after the terminal and the panel running in it.
  testing::TempHome home_;
  testing::TtsProbe probe_;
  bool open_ = false;
  bool active_ = false;
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(TtsSettingsTest, ShowsTheSixRowsWithBothFilesNotDownloaded) {
  show(true, true);
  const std::string screen = term_->text();
  for (const char* text : {"听书设置", "检查点模型 - 未下载", "语音数据 - 未下载", "未下载, 按Enter开始下载",
                           "选择声音: bf_valezf_001zf_002", "播放速度:1x", "音量:1x", "自动播放:false"}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  }
  EXPECT_EQ(highlighted_row(), 0);
}

TEST_F(TtsSettingsTest, UpAndDownMoveTheFocusWithoutWrapping) {
  show(true, true);
  term_->press(Code::Up());
  EXPECT_EQ(highlighted_row(), 0);
  for (int i = 1; i <= 5; ++i) {
    // Odd steps press Down and even ones j, so both keys are checked.
    term_->press(i % 2 ? Code::Down() : Code::Char('j'));
    EXPECT_EQ(highlighted_row(), i);
  }
  term_->press(Code::Down());
  EXPECT_EQ(highlighted_row(), 5);
  // The focused row takes the other keys.
  term_->press(Code::Right());
  EXPECT_NE(term_->text().find("自动播放:true"), std::string::npos);
  term_->press(Code::Char('k'));
  EXPECT_EQ(highlighted_row(), 4);
}

TEST_F(TtsSettingsTest, KeysAreIgnoredWhileClosedOrInactive) {
  show(false, true);
  EXPECT_EQ(term_->text().find("听书设置"), std::string::npos) << "a closed panel draws nothing";
  // If this Down, or the one sent below while inactive, were taken, the focus would not be on row
  // 0 at the end.
  term_->press(Code::Down());
  show(true, false);
  EXPECT_EQ(highlighted_row(), -1) << "no row is highlighted while the panel is inactive";
  term_->press(Code::Down());
  term_->press(Code::Right());
  show(true, true);
  EXPECT_EQ(highlighted_row(), 0);
  EXPECT_NE(term_->text().find("检查点模型 - 未下载"), std::string::npos);
}

TEST_F(TtsSettingsTest, TheEngineLoadsAtOnceWhileThePanelIsClosed) {
  place_model_files();
  show(false, false);
  ASSERT_TRUE(term_->run_until([this] { return probe_.engine.get().engine != nullptr; }, std::chrono::seconds(10)));
  show(true, true);
  EXPECT_NE(term_->text().find("检查点模型 - 已下载"), std::string::npos) << term_->text();
  EXPECT_NE(term_->text().find("语音数据 - 已下载"), std::string::npos);
}

TEST_F(TtsSettingsTest, OnlyOneFilePresentLoadsNothingUntilTheOtherArrives) {
  place_model_files();
  const auto voices = home_.path() / ".vocalith" / "kokoro" / kVoicesFileName;
  const auto kept = home_.path() / "voices.bin";
  std::filesystem::rename(voices, kept);
  show(false, false);
  // An absence cannot be waited for, so a wrong load gets 200 ms to show up in the engine state.
  term_->run_for(std::chrono::milliseconds(200));
  EXPECT_EQ(probe_.engine.get().engine, nullptr);
  std::filesystem::rename(kept, voices);
  show(false, false);  // the next draw sees the file
  ASSERT_TRUE(term_->run_until([this] { return probe_.engine.get().engine != nullptr; }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace scrivly
