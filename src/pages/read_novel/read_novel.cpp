#include "pages/read_novel/read_novel.h"

#include "pages/read_novel/tts/tts_settings.h"

namespace scrivly {

KeyTable read_novel_keys(ReadNovelModes modes, bool read_mode, bool tts_mode) {
  const auto toggle = [](ui::State<bool> flag) { return [flag]() mutable { flag.set(!flag.get()); }; };
  return KeyTable()
      .on({Key::named(term::KeyCode::Kind::Tab)}, read_mode ? "切换章节选择模式" : "切换阅读模式", "Tab",
          toggle(modes.read_mode))
      .on({Key::ch('t'), Key::ch('T')}, read_mode ? (tts_mode ? "关闭TTS设置模式" : "打开TTS设置模式") : "", "T",
          [modes]() mutable {
            if (!modes.help.get()) modes.tts_mode.set(!modes.tts_mode.get());
          })
      .on({Key::ch('i'), Key::ch('I')}, toggle(modes.help));
}

KeyShortcutInfo chapter_mode_shortcuts() {
  return {{"切换阅读模式", "Tab"},
          {"选择上一章", "↑ / K"},
          {"选择下一章", "↓ / J"},
          {"确认选择章节", "Enter"},
          {"搜索章节", "S"}};
}

KeyShortcutInfo reading_mode_shortcuts(bool tts_mode) {
  if (tts_mode) {
    return {{"切换章节选择模式", "Tab"}, {"关闭TTS设置模式", "T"}, {"上一项", "↑ / K"},
            {"下一项", "↓ / J"},         {"确认/开始下载", "Enter"}, {"取消下载", "Esc"},
            {"减小速度/音量", "← / H"},  {"增大速度/音量", "→ / L"}, {"切换自动播放", "← / →"}};
  }
  return {{"切换章节选择模式", "Tab"}, {"打开TTS设置模式", "T"}, {"播放/暂停", "P"},   {"增大音量", "+"},
          {"减小音量", "-"},           {"向上滚动", "↑ / K"},     {"向下滚动", "↓ / J"}, {"上一章", "← / H"},
          {"下一章", "→ / L"},         {"上一页", "PageUp"},      {"下一页", "PageDown"}, {"跳到开头", "Home"},
          {"跳到结尾", "End"}};
}

ui::Element read_aloud_settings_slot(bool open, bool active) {
  return ui::component<TTSSettings>({.open = open, .is_active = active});
}

}  // namespace scrivly
