/*
 * Collects key bindings in a table, answers key presses from it and derives the help pairs from
 * the same entries. At each render use_keys claims the table's keys for the component, copies out
 * the help pairs, then moves the table into the event handler, where dispatch searches it in
 * order. The claimed keys are kept per render and component, so a clash between two tables is
 * found as well as one inside a table.
 */
#include "hooks/use_keys.h"

#include <algorithm>
#include <stdexcept>

#include "hooks/use_text_entry.h"
#include "platform/text/utf8.h"

namespace scrivly {

KeyTable& KeyTable::on(std::initializer_list<Key> keys, std::string_view description, std::string_view label,
                       ui::MoveFunction<void()> action) & {
  bindings_.push_back(KeyBinding{std::vector<Key>(keys), std::string(description), std::string(label), std::move(action)});
  return *this;
}

KeyTable& KeyTable::append(KeyTable more) & {
  for (KeyBinding& binding : more.bindings_) bindings_.push_back(std::move(binding));
  return *this;
}

KeyShortcutInfo KeyTable::shortcuts() const {
  std::vector<KeyShortcut> pairs;
  for (const KeyBinding& binding : bindings_)
    if (!binding.description.empty()) pairs.push_back({binding.description, binding.label});
  return KeyShortcutInfo(std::move(pairs));
}

bool KeyTable::dispatch(const term::Event& event) const {
  const term::KeyEvent* key = term::as_key(event);
  if (!key || !key->is_press()) return false;
  for (const KeyBinding& binding : bindings_) {
    // The search ends at the first match even when its action is null: the press then counts as
    // handled and later bindings are not tried.
    if (std::none_of(binding.keys.begin(), binding.keys.end(), [&](const Key& k) { return k.matches(*key); })) continue;
    if (binding.action) binding.action();
    return true;
  }
  return false;
}

namespace {

// Two keys that one press can match both.
bool overlap(const Key& a, const Key& b) {
  // Unset modifiers stand for any set, so a plain 'c' overlaps Ctrl+'c', while Ctrl+'c' and
  // Alt+'c' can both be bound.
  return a.code == b.code && (!a.modifiers || !b.modifiers || *a.modifiers == *b.modifiers);
}

// The keys bound so far in this render of one component.
struct BoundKeys {
  std::vector<Key> keys;
};

void claim_keys(ui::Hooks& hooks, const KeyTable& table) {
  std::vector<Key>& bound = hooks.render_local<BoundKeys>().keys;
  for (const KeyBinding& binding : table.bindings()) {
    for (const Key& key : binding.keys) {
      if (std::any_of(bound.begin(), bound.end(), [&](const Key& other) { return overlap(key, other); }))
        throw std::logic_error(std::string(hooks.component_name()) + " binds the key " + key_text(key) + " twice");
      // Added one by one, so a key repeated inside a single binding throws too.
      bound.push_back(key);
    }
  }
}

const char* named_key_text(term::KeyCode::Kind kind) {
  using Kind = term::KeyCode::Kind;
  switch (kind) {
    case Kind::Enter: return "Enter";
    case Kind::Esc: return "Esc";
    case Kind::Backspace: return "Backspace";
    case Kind::Delete: return "Delete";
    case Kind::Left: return "Left";
    case Kind::Right: return "Right";
    case Kind::Up: return "Up";
    case Kind::Down: return "Down";
    case Kind::Home: return "Home";
    case Kind::End: return "End";
    case Kind::PageUp: return "PageUp";
    case Kind::PageDown: return "PageDown";
    case Kind::Tab: return "Tab";
    case Kind::BackTab: return "BackTab";
    case Kind::Insert: return "Insert";
    case Kind::F: return "F";
    case Kind::Null: return "Null";
    // key_text spells characters itself, so they have no name here.
    case Kind::Char: break;
  }
  return "";
}

}  // namespace

std::string key_text(const Key& key) {
  std::string text;
  // The prefixes have a fixed order: 'c' with exactly Shift and Ctrl gives "Ctrl+Shift+'c'". A key
  // that ignores modifiers gets no prefix, and neither does one bound to exactly the empty set.
  if (key.modifiers) {
    if (key.modifiers->contains(term::KeyModifiers::CONTROL)) text += "Ctrl+";
    if (key.modifiers->contains(term::KeyModifiers::ALT)) text += "Alt+";
    if (key.modifiers->contains(term::KeyModifiers::SHIFT)) text += "Shift+";
  }
  if (key.code.is_char()) {
    text += '\'';
    text::append_utf8(text, key.code.ch);
    text += '\'';
  } else {
    text += named_key_text(key.code.kind);
    if (key.code.kind == term::KeyCode::Kind::F) text += std::to_string(key.code.number);
  }
  return text;
}

KeyShortcutInfo use_keys(ui::Hooks& hooks, KeysActive active, KeyTable table, WhileTyping while_typing) {
  claim_keys(hooks, table);
  // Taken before the table is moved into the handler below, after which there is nothing left to
  // read.
  KeyShortcutInfo help = table.shortcuts();
  ui::State<bool> typing;  // null: the table acts while typing, or there is no flag
  if (while_typing == WhileTyping::StandAside)
    if (const IsEditing* editing = hooks.use_optional_context<IsEditing>()) typing = editing->flag;
  // Typing at the render as well as now: the key that ends typing (Enter in an input) is still
  // the input's, not the page's.
  const bool typing_at_render = typing && typing.get();
  hooks.use_events([active = std::move(active), table = std::move(table), typing, typing_at_render](const term::Event& event) {
    // Typing is tested before `active`, so a predicate is not asked about a press that belongs to
    // the input.
    if (!term::as_key(event) || typing_at_render || (typing && typing.get()) || !active()) return;
    table.dispatch(event);
  });
  return help;
}

}  // namespace scrivly
