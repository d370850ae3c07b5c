/*
 * Builds the reading page's own key table and joins it with the help rows of whichever pane is in
 * use. The labels follow the plain flags passed in, while the actions read the states when a key
 * is pressed, so the help functions can pass empty states.
 */
#include "pages/read_novel/read_novel.h"

#include "pages/read_novel/read_content.h"
#include "pages/read_novel/select_chapter.h"
#include "pages/read_novel/tts/tts_settings.h"

namespace scrivly {

KeyTable read_novel_keys(ReadNovelModes modes, bool read_mode, bool tts_mode) {
  const auto toggle = [](ui::State<bool> flag) { return [flag]() mutable { flag.set(!flag.get()); }; };
  return KeyTable()
      .on({Key::named(term::KeyCode::Kind::Tab)}, read_mode ? "切换章节选择模式" : "切换阅读模式", "Tab",
          toggle(modes.read_mode))
      .on({Key::ch('t'), Key::ch('T')}, read_mode ? (tts_mode ? "关闭TTS设置模式" : "打开TTS设置模式") : "", "T",
          [modes]() mutable {
            // While the help is open, t changes nothing.
            if (!modes.help.get()) modes.tts_mode.set(!modes.tts_mode.get());
          })
      .on({Key::ch('i'), Key::ch('I')}, toggle(modes.help));
}

// The TTS flag counts only in read mode; in chapter mode the chapter list's rows are used whatever
// its value.
KeyShortcutInfo mode_shortcuts(const KeyShortcutInfo& page_keys, bool read_mode, bool tts_mode) {
  if (!read_mode) return page_keys.then(select_chapter_shortcuts());
  return page_keys.then(tts_mode ? tts_settings_shortcuts() : read_content_shortcuts());
}

KeyShortcutInfo chapter_mode_shortcuts() { return mode_shortcuts(read_novel_keys({}, false, false).shortcuts(), false, false); }

KeyShortcutInfo reading_mode_shortcuts(bool tts_mode) {
  return mode_shortcuts(read_novel_keys({}, true, tts_mode).shortcuts(), true, tts_mode);
}

ui::Element read_aloud_settings_slot(bool open, bool active) {
  return ui::component<TTSSettings>({.open = open, .is_active = active});
}

}  // namespace scrivly
