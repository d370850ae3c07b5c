#pragma once
// use_keys: a component's keys in one table of key → help text → action. The hook handles key
// presses while the component is active and hands back the table's help pairs for ShortcutInfo,
// so the keys and the help panel cannot drift apart.
//
//   KeyShortcutInfo help = use_keys(hooks, !show_help.get(),
//       KeyTable()
//           .on({Key::ch('j'), Key::named(Kind::Down)}, "选择下一个", "J / ▼", [menu] mutable { ... })
//           .on({Key::named(Kind::Enter)}, "确认选择", "Enter", [router] { ... })
//           .on({Key::ch('x')}, [] { ... }));   // no help text: not listed
//
// Only key events of the kind press act; repeats, releases and other events are ignored. Of a
// press, the first binding with a matching key runs, the others do not. Every key still reaches
// every handler of the tree (see the dispatch order in platform/ui/hooks.h): a table only
// decides what this component does with it.
//
// `active` is either a bool taken at the render or a predicate asked at each press. Keys read
// together are dispatched one at a time with a frame between a key that changed state and the
// next, so a bool taken at the render is current at each press; a predicate reads the value at
// the press itself.
//
// While a text input holds the keyboard (the IsEditing flag is raised, at the render or at the
// press) a table stands aside, so typed letters never run page actions; a table that must act
// while typing (the input's own, a dialog that stays registered) passes WhileTyping::Act.
//
// One component binds a key once: a key in two of its bindings, in one table or in two tables of
// the same render, throws std::logic_error naming the component and the key.

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hooks/key_shortcut_info.h"
#include "platform/term/event.h"
#include "platform/ui/hooks.h"
#include "platform/ui/move_function.h"

namespace scrivly {

// One key a binding answers to: a key code, and either any modifiers or exactly the given set.
struct Key {
  term::KeyCode code;
  std::optional<term::KeyModifiers> modifiers;  // nullopt: modifiers are not examined

  static constexpr Key ch(char32_t c) { return Key{term::KeyCode::Char(c), std::nullopt}; }
  static constexpr Key named(term::KeyCode::Kind kind) { return Key{term::KeyCode::Named(kind), std::nullopt}; }
  // This key with exactly the modifiers `m` held.
  constexpr Key exactly(term::KeyModifiers m) const { return Key{code, m}; }

  bool matches(const term::KeyEvent& event) const {
    return event.code == code && (!modifiers || *modifiers == event.modifiers);
  }
};

struct KeyBinding {
  std::vector<Key> keys;
  std::string description;  // the help panel's description; empty: not listed
  std::string label;        // the help panel's key text, e.g. "J / ▼"
  ui::MoveFunction<void()> action;
};

// The bindings of one component, in order (actions may be move-only).
class KeyTable {
 public:
  KeyTable& on(std::initializer_list<Key> keys, std::string_view description, std::string_view label,
               ui::MoveFunction<void()> action) &;
  KeyTable&& on(std::initializer_list<Key> keys, std::string_view description, std::string_view label,
                ui::MoveFunction<void()> action) && {
    return std::move(on(keys, description, label, std::move(action)));
  }
  // A binding the help panel does not list.
  KeyTable& on(std::initializer_list<Key> keys, ui::MoveFunction<void()> action) & {
    return on(keys, {}, {}, std::move(action));
  }
  KeyTable&& on(std::initializer_list<Key> keys, ui::MoveFunction<void()> action) && {
    return std::move(on(keys, {}, {}, std::move(action)));
  }

  // `more`'s bindings after these.
  KeyTable& append(KeyTable more) &;

  // The help pairs, in table order, without the unlisted bindings.
  KeyShortcutInfo shortcuts() const;
  const std::vector<KeyBinding>& bindings() const { return bindings_; }
  // Runs the action of the first binding that matches a key press; true when one ran.
  bool dispatch(const term::Event& event) const;

 private:
  std::vector<KeyBinding> bindings_;
};

class KeysActive {
 public:
  KeysActive(bool active) : fixed_(active) {}  // NOLINT: a plain flag converts
  template <class F>
    requires std::predicate<F&>
  KeysActive(F predicate) : predicate_(std::move(predicate)) {}  // NOLINT

  bool operator()() const { return predicate_ ? predicate_() : fixed_; }

 private:
  bool fixed_ = true;
  ui::MoveFunction<bool()> predicate_;
};

enum class WhileTyping { StandAside, Act };

// Installs this render's table as the component's key handler; returns its help pairs.
KeyShortcutInfo use_keys(ui::Hooks& hooks, KeysActive active, KeyTable table,
                         WhileTyping while_typing = WhileTyping::StandAside);

// "Enter", "Esc", "'q'", "Ctrl+'c'": a key as the error of a double binding names it.
std::string key_text(const Key& key);

}  // namespace scrivly
