/*
 * Lets the user step through the voices on a local selection and copies it to the shared
 * configuration once the stepping pauses. Key presses change only the local state, which redraws
 * the row; the debounced effect, keyed by the voice, is the one place that writes the
 * configuration.
 */
#include "pages/read_novel/tts/voice_select.h"

#include <vector>

#include "app_base/states/app_states.h"
#include "cache/tts_config.h"
#include "hooks/use_debounce_effect.h"
#include "hooks/use_keys.h"
#include "pages/read_novel/tts/setting_panel.h"

namespace scrivly {

namespace {

using Kind = term::KeyCode::Kind;
using widgets::Modifier;
using widgets::Span;
using widgets::Style;

}  // namespace

VoiceNeighbours voice_neighbours(TTSVoice voice) {
  const std::size_t position = tts_voice_index(voice);
  // Adding the count before subtracting 1 keeps the unsigned sum from going below zero. With a
  // count of 5, position 0 gives (0 + 5 - 1) % 5 = 4, and position 4 gives (4 + 1) % 5 = 0.
  return {tts_voice_at((position + kTtsVoiceCount - 1) % kTtsVoiceCount), tts_voice_at((position + 1) % kTtsVoiceCount)};
}

ui::Element VoiceSelect(ui::Hooks& hooks, VoiceSelectProps props) {
  TtsConfigState config = hooks.use_context<TtsConfigState>();
  // Seeded from the configuration when the row is first rendered; later configuration changes made
  // elsewhere do not reach this state.
  ui::State<TTSVoice> selected =
      hooks.use_state_with([&] { return config.read([](const TTSConfig& c) { return c.voice; }); });
  const TTSVoice voice = selected.get();
  const VoiceNeighbours neighbours = hooks.use_memo(voice, [voice] { return voice_neighbours(voice); });

  use_keys(hooks, props.is_active,
           KeyTable()
               .on({Key::named(Kind::Left), Key::ch('h')}, [selected, neighbours]() mutable { selected.set(neighbours.previous); })
               .on({Key::named(Kind::Right), Key::ch('l')}, [selected, neighbours]() mutable { selected.set(neighbours.next); }));
  use_debounce_effect(
      hooks, voice,
      [selected, config]() mutable {
        // Read when the delay has run out, so the write takes the selection as it is then.
        const TTSVoice chosen = selected.get();
        config.write([chosen](TTSConfig& c) { c.voice = chosen; });
      },
      {.delay = kVoiceCommitDelay, .leading = false, .trailing = true});

  const Style dim = Style{}.with_modifier(Modifier::DIM);
  widgets::Line line(std::vector<Span>{Span("选择声音: "), Span(tts_voice_id(neighbours.previous), dim),
                                       Span(tts_voice_id(voice), Style{}.with_modifier(Modifier::BOLD)),
                                       Span(tts_voice_id(neighbours.next), dim)});
  return ui::component<SettingPanel>(
      {.children = ui::elements(ui::text({.text = widgets::Text(std::move(line))})), .is_active = props.is_active});
}

}  // namespace scrivly
