/*
 * Builds the debug text of events. std::visit picks the Visitor overload for the alternative held;
 * a key goes on to the KeyEvent overload, which joins the texts of its code, modifiers and kind.
 * Characters and pasted text pass through debug_quote(). Mouse text leaves out the button and
 * modifiers, so two unequal mouse events can read the same.
 */
#include "platform/term/event.h"

#include "platform/base/debug_text.h"
#include "platform/text/utf8.h"

namespace scrivly::term {
namespace {

// There is no default case, so a compiler that warns about switches can point at a missing
// enumerator; "?" is left for values outside the enum.
const char* kind_name(KeyCode::Kind kind) {
  switch (kind) {
    case KeyCode::Kind::Char: return "Char";
    case KeyCode::Kind::Enter: return "Enter";
    case KeyCode::Kind::Esc: return "Esc";
    case KeyCode::Kind::Backspace: return "Backspace";
    case KeyCode::Kind::Delete: return "Delete";
    case KeyCode::Kind::Left: return "Left";
    case KeyCode::Kind::Right: return "Right";
    case KeyCode::Kind::Up: return "Up";
    case KeyCode::Kind::Down: return "Down";
    case KeyCode::Kind::Home: return "Home";
    case KeyCode::Kind::End: return "End";
    case KeyCode::Kind::PageUp: return "PageUp";
    case KeyCode::Kind::PageDown: return "PageDown";
    case KeyCode::Kind::Tab: return "Tab";
    case KeyCode::Kind::BackTab: return "BackTab";
    case KeyCode::Kind::Insert: return "Insert";
    case KeyCode::Kind::F: return "F";
    case KeyCode::Kind::Null: return "Null";
  }
  return "?";
}


// Char and F carry data and are shown with it; other kinds are just their name. The code point is
// turned into UTF-8 first because debug_quote() is given text.
std::string code_text(const KeyCode& code) {
  if (code.kind == KeyCode::Kind::Char) {
    std::string utf8;
    text::append_utf8(utf8, code.ch);
    return debug_variant("Char", debug_quote(utf8));
  }
  if (code.kind == KeyCode::Kind::F) return debug_variant("F", std::to_string(code.number));
  return kind_name(code.kind);
}

// Names come out in table order, whatever order the bits were set in: ALT | SHIFT reads "SHIFT |
// ALT". NONE must stay out of the table, since contains(NONE) is true for every set.
std::string modifiers_text(KeyModifiers mods) {
  static constexpr struct {
    KeyModifiers::Bit bit;
    const char* name;
  } names[] = {{KeyModifiers::SHIFT, "SHIFT"}, {KeyModifiers::CONTROL, "CONTROL"}, {KeyModifiers::ALT, "ALT"},
               {KeyModifiers::SUPER, "SUPER"}, {KeyModifiers::HYPER, "HYPER"},     {KeyModifiers::META, "META"}};
  std::string out;
  for (const auto& [bit, name] : names) {
    if (!mods.contains(bit)) continue;
    if (!out.empty()) out += " | ";
    out += name;
  }
  return out.empty() ? "NONE" : out;
}

const char* event_kind_name(KeyEventKind kind) {
  switch (kind) {
    case KeyEventKind::Press: return "Press";
    case KeyEventKind::Repeat: return "Repeat";
    case KeyEventKind::Release: return "Release";
  }
  return "?";
}

}  // namespace

// F5 with Shift held gives Key(F(5), SHIFT, Press).
std::string debug_text(const KeyEvent& key) {
  return debug_variant("Key", code_text(key.code) + ", " + modifiers_text(key.modifiers) + ", " +
                                  event_kind_name(key.kind));
}

std::string debug_text(const Event& event) {
  struct Visitor {
    std::string operator()(const KeyEvent& key) const { return debug_text(key); }
    std::string operator()(const MouseEvent& mouse) const {
      // The kind is written as its enumerator number, Down being 0 and ScrollUp 5, so reordering
      // MouseEvent::Kind changes this text.
      return debug_variant("Mouse", std::to_string(static_cast<int>(mouse.kind)) + ", " +
                                        std::to_string(mouse.column) + ", " + std::to_string(mouse.row));
    }
    std::string operator()(const Paste& paste) const { return debug_variant("Paste", debug_quote(paste.text)); }
    std::string operator()(FocusGained) const { return "FocusGained"; }
    std::string operator()(FocusLost) const { return "FocusLost"; }
    std::string operator()(Resize size) const {
      return debug_variant("Resize", std::to_string(size.cols) + ", " + std::to_string(size.rows));
    }
  };
  return std::visit(Visitor{}, event);
}

}  // namespace scrivly::term
