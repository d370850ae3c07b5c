#pragma once
// Styled text: a Span is a run of one style, a Line a row of spans, a Text a list of lines.
// A line's or text's own style lies beneath its spans; alignment is for the widget drawing it.
// Every span's text is made safe to draw when it is made (text::sanitize_for_display: control
// characters replaced, a tab as four spaces), so widths measured and cells drawn agree and
// nothing stored reaches the terminal as a control sequence. Code that assigns `content`
// directly must sanitize it itself.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/display_text.h"
#include "platform/widgets/style.h"

namespace scrivly::widgets {

enum class Alignment { Left, Center, Right };

struct Span {
  std::string content;
  Style style;

  Span() = default;
  Span(std::string text, Style s = {}) : content(std::move(text)), style(s) { text::sanitize_for_display_in_place(content); }
  Span(std::string_view text, Style s = {}) : Span(std::string(text), s) {}
  Span(const char* text, Style s = {}) : Span(std::string(text), s) {}

  std::size_t width() const;  // display columns
  friend bool operator==(const Span&, const Span&) = default;
};

struct Line {
  std::vector<Span> spans;
  Style style;
  std::optional<Alignment> alignment;

  Line() = default;
  // Spans with `st` as the line's own style beneath them.
  Line(std::vector<Span> s, Style st = {}) : spans(std::move(s)), style(st) {}
  // One span of `st` (the line's own style stays empty).
  Line(Span span) { spans.push_back(std::move(span)); }
  Line(std::string text, Style st = {}) { spans.emplace_back(std::move(text), st); }
  Line(std::string_view text, Style st = {}) { spans.emplace_back(text, st); }
  Line(const char* text, Style st = {}) { spans.emplace_back(text, st); }

  Line& aligned(Alignment a) { alignment = a; return *this; }
  std::size_t width() const;  // display columns of all spans
  friend bool operator==(const Line&, const Line&) = default;
};

struct Text {
  std::vector<Line> lines;
  Style style;
  std::optional<Alignment> alignment;

  Text() = default;
  Text(std::vector<Line> l, Style st = {}) : lines(std::move(l)), style(st) {}
  Text(Line line) { lines.push_back(std::move(line)); }
  // Split into lines at '\n' ("\r\n" counts as one break; a final break adds no empty line,
  // empty text has no lines), each line one span of `st`.
  static Text raw(std::string_view text, Style st = {});

  std::size_t width() const;   // widest line
  std::size_t height() const { return lines.size(); }
  friend bool operator==(const Text&, const Text&) = default;
};

}  // namespace scrivly::widgets
