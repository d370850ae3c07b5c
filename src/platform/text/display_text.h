#pragma once
// Text made safe to draw: every C0 and C1 control character but the line feed is replaced, so
// nothing read from a file can reach the terminal as a control sequence or vanish from a row.
// A tab becomes four spaces, any other control character U+FFFD. Bytes that are not UTF-8 are
// left alone (the buffer draws each as U+FFFD).

#include <string>
#include <string_view>

namespace scrivly::text {

inline constexpr std::string_view kTabReplacement = "    ";

// True when `s` holds a control character that sanitize_for_display would replace.
bool needs_sanitizing(std::string_view s);

std::string sanitize_for_display(std::string_view s);
// The same, in place; `s` is left untouched (and not copied) when nothing needs replacing.
void sanitize_for_display_in_place(std::string& s);

}  // namespace scrivly::text
