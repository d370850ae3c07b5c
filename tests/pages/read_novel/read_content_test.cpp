#include "pages/read_novel/read_content.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace scrivly
