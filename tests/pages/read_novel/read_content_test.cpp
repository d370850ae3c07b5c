#include "pages/read_novel/read_content.h"

#include <gtest/gtest.h>

#include <asio/post.hpp>

#include <future>
#include <latch>
#include <memory>
#include <string>

#include "app_base/states/app_states.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/headless.h"

namespace scrivly {
namespace {

TEST(ReadContentVolume, StepsByATenthWithinTheRangeWithoutDrift) {
  struct Case {
    float volume;
    bool up;
    float expected;
  };
  const Case cases[] = {{9.95f, true, 10.0f}, {10.0f, true, 10.0f}, {0.05f, false, 0.0f}, {0.0f, false, 0.0f}, {1.5f, false, 1.4f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(step_volume(c.volume, c.up), c.expected) << c.volume;
  float volume = 1.0f;
  for (int i = 0; i < 3; ++i) volume = step_volume(volume, true);
  EXPECT_EQ(volume, 1.3f);
}

TEST(ReadContentBar, PositionPercentClockAndStatus) {
  EXPECT_EQ(content_position_text(37, 120), "37/120 行");
  EXPECT_EQ(content_progress_text(41.666666, "20:15"), "41.67% 20:15");
  EXPECT_EQ(read_aloud_status(false, 1.0f, 1.5f), "按 p 播放/暂停");
  EXPECT_EQ(read_aloud_status(true, 1.0f, 1.5f), "播放中: 播放速度1 / 音量1.5");
}

// Holds every thread of the blocking pool until it goes: work posted meanwhile waits.
class BlockingPoolGate {
 public:
  BlockingPoolGate() : count_(rt::Runtime::shared().blocking_thread_count()), started_(static_cast<std::ptrdiff_t>(count_)) {
    std::shared_future<void> released = release_.get_future().share();
    for (std::size_t i = 0; i < count_; ++i) {
      asio::post(rt::Runtime::shared().blocking_pool(), [this, released] {
        started_.count_down();
        released.wait();
      });
    }
    started_.wait();
  }
  ~BlockingPoolGate() { open(); }
  void open() {
    if (!opened_) release_.set_value();
    opened_ = true;
  }

 private:
  std::size_t count_;
  std::latch started_;
  std::promise<void> release_;
  bool opened_ = false;
};

struct PaneShellProps {
  SharedText text;
};

// The text pane alone, active, with the application's states around it.
ui::Element PaneShell(ui::Hooks& hooks, PaneShellProps props) {
  const AppStates states = use_app_states(hooks);
  return provide_app_states(states, ui::component<ReadContent>({.content = props.text,
                                                                .content_key = {.chapter = 0, .version = 1},
                                                                .chapter_name = "大",
                                                                .width = 60,
                                                                .height = 12,
                                                                .is_active = true}));
}

// A chapter of megabytes while nothing can be laid out in the background: the first page shows
// from the block laid out with the text, keys move within it, and past it the spinner turns
// until the rest is laid out; then the last line is reached.
TEST(ReadContentLargeChapter, TheFirstPageAndKeysNeedNoBackgroundLayout) {
  std::string text = "开头的一行\n";
  const std::string row = "很长很长的一章里的一段文字，一遍又一遍地写下去。\n";
  while (text.size() < (std::size_t{3} << 20)) text += row;
  text += "最后的一行\n";
  BlockingPoolGate gate;
  ui::HeadlessTerminal term([shared = std::make_shared<const std::string>(std::move(text))] {
    return ui::component<PaneShell>({.text = shared});
  }, 60, 12);
  EXPECT_NE(term.text().find("开头的一行"), std::string::npos) << term.text();
  term.press_char(U'j');
  term.press(term::KeyCode::Named(term::KeyCode::Kind::PageDown));
  EXPECT_NE(term.text().find("│6/"), std::string::npos) << term.text();
  EXPECT_EQ(term.text().find("开头的一行"), std::string::npos) << term.text();
  term.press(term::KeyCode::Named(term::KeyCode::Kind::End));
  EXPECT_NE(term.text().find("| 加载内容中..."), std::string::npos) << term.text();
  EXPECT_TRUE(term.run_until([&] { return term.text().find("/ 加载内容中...") != std::string::npos; }))
      << term.text();
  gate.open();
  EXPECT_TRUE(term.run_until([&] { return term.text().find("最后的一行") != std::string::npos; },
                             std::chrono::seconds(60)))
      << term.text();
}

}  // namespace
}  // namespace scrivly
