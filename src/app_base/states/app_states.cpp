/*
 * Creates the application-wide states with hooks and makes them visible to a subtree through
 * AppStatesProvider. The cache headers are needed here because app_states.h only declares their
 * classes, while creating the states takes complete types.
 */
#include "app_base/states/app_states.h"

#include <utility>

#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "hooks/use_text_entry.h"
#include "platform/ui/component.h"

namespace scrivly {

namespace {

struct AppStatesProps {
  AppStates states;
  ui::Element child{};
};

class AppStatesProvider final : public ui::StructComponent<AppStatesProps> {
 public:
  void update(AppStatesProps props, ui::UpdateContext& ctx) override {
    states_ = std::move(props.states);
    // Contexts are looked up by type, so the typing flag gets a type of its own instead of being
    // provided as a plain state of bool.
    editing_ = IsEditing{states_.is_editing};
    // The members are provided because they live as long as the component, while props ends with
    // this call.
    ctx.set_children_providing(ui::elements(std::move(props.child)), states_.theme, states_.history,
                               states_.book_sources, states_.tts_config, states_.tts_engine, editing_);
  }
  void draw(ui::DrawContext& ctx) override { ctx.draw_children_over(ctx.area()); }
  bool layout_from_child() const override { return true; }

 private:
  AppStates states_;
  IsEditing editing_;
};

}  // namespace

// Braced initializers are evaluated in written order, so the hooks run in the same order on each
// call.
AppStates use_app_states(ui::Hooks& hooks) {
  return {.theme = hooks.use_state_with([] { return default_theme(); }),
          .history = hooks.use_state(std::optional<History>{}),
          .book_sources = hooks.use_state(std::optional<BookSourceCache>{}),
          .tts_config = hooks.use_state(TTSConfig{}),
          .tts_engine = hooks.use_state(TtsEngineSlot{}),
          .is_editing = hooks.use_state(false)};
}

ui::Element provide_app_states(const AppStates& states, ui::Element child) {
  return ui::element<AppStatesProvider>(AppStatesProps{states, std::move(child)});
}

}  // namespace scrivly
