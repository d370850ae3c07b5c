/*
 * Finds the tags that would nest HTML text too deep and returns the text without them.
 * flatten_deep_nesting runs a Scanner once over the input; the Scanner hops from one '<' to the
 * next, keeps a stack of the counted elements still open, and records the byte range of each start
 * tag met with the stack full and of the end tag paired with it. Scanning only moves forward, so
 * the ranges come out ascending and apart, and the copy is made in one pass over the gaps.
 */
#include "platform/html/depth_guard.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scrivly::html {
namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

template <std::size_t N>
bool is_one_of(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold children, or whose end tag may be omitted: they do not add depth.
constexpr std::array<std::string_view, 36> kNotCounted = {
    "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
    "input", "keygen", "link", "meta", "param", "source", "track", "wbr", "image",
    "li", "dt", "dd", "p", "option", "optgroup", "rb", "rt", "rtc", "rp", "tr", "td", "th",
    "tbody", "thead", "tfoot", "colgroup"};
constexpr std::array<std::string_view, 4> kNotCountedRoot = {"caption", "html", "head", "body"};
// Elements whose content is text up to their end tag.
constexpr std::array<std::string_view, 8> kRawText = {"script", "style", "textarea", "title",
                                                       "xmp", "iframe", "noembed", "noframes"};

// Holds a view of the text, so the text must outlive it, and serves one scan: dropped_ranges()
// moves its result out and the open stack is not reset.
class Scanner {
 public:
  Scanner(std::string_view html, std::size_t max_depth) : html_(html), max_depth_(max_depth) {}

  std::vector<std::pair<std::size_t, std::size_t>> dropped_ranges() {
    std::size_t i = 0;
    while (i < html_.size()) {
      std::size_t lt = html_.find('<', i);
      if (lt == std::string_view::npos) break;
      i = scan_markup(lt);
    }
    return std::move(dropped_);
  }

 private:
  struct Open {
    std::string name;
  };

  // Handles the markup starting at `lt`; returns where scanning goes on.
  std::size_t scan_markup(std::size_t lt) {
    std::string_view rest = html_.substr(lt);
    // Comments are tested before the general "<!" case, which would end "<!-- a > b -->" at its
    // first '>'.
    if (rest.starts_with("<!--")) return skip_past(lt + 4, "-->");
    // CDATA sections exist only inside svg or math; elsewhere the same text falls to the next test
    // and ends at the first '>'.
    if (rest.starts_with("<![CDATA[") && foreign_depth_ > 0) return skip_past(lt + 9, "]]>");
    if (rest.starts_with("<!") || rest.starts_with("<?")) return skip_past(lt + 1, ">");
    if (rest.size() >= 3 && rest[1] == '/' && is_ascii_alpha(rest[2])) return scan_end_tag(lt);
    if (rest.size() >= 2 && is_ascii_alpha(rest[1])) return scan_start_tag(lt);
    return lt + 1;
  }

  std::size_t skip_past(std::size_t from, std::string_view terminator) const {
    std::size_t at = html_.find(terminator, from);
    return at == std::string_view::npos ? html_.size() : at + terminator.size();
  }

  // Reads a tag name starting at `at`, lower-cased; moves `at` past it.
  std::string read_name(std::size_t& at) const {
    std::string name;
    while (at < html_.size() && !is_space(html_[at]) && html_[at] != '/' && html_[at] != '>') {
      name.push_back(to_lower(html_[at]));
      ++at;
    }
    return name;
  }

  // Skips the attributes of a tag; returns the index just past its '>' (or the end of input)
  // and tells whether the tag ended in "/>".
  std::size_t skip_attributes(std::size_t at, bool& self_closing) const {
    self_closing = false;
    while (at < html_.size()) {
      char c = html_[at];
      if (c == '>') return at + 1;
      if (is_space(c)) { ++at; continue; }
      if (c == '/') {
        self_closing = at + 1 < html_.size() && html_[at + 1] == '>';
        ++at;
        continue;
      }
      self_closing = false;
      // Attribute name: its first character may be '='.
      ++at;
      while (at < html_.size() && !is_space(html_[at]) && html_[at] != '/' && html_[at] != '>' &&
             html_[at] != '=')
        ++at;
      while (at < html_.size() && is_space(html_[at])) ++at;
      if (at >= html_.size() || html_[at] != '=') continue;
      ++at;
      while (at < html_.size() && is_space(html_[at])) ++at;
      if (at >= html_.size()) break;
      // A quoted value may hold '>', so the scan jumps to the matching quote, or to the end of
      // input when there is none. An unquoted value runs to a space or '>': the slash in "<a
      // href=x/>" belongs to the value and does not make the tag self-closing.
      if (html_[at] == '"' || html_[at] == '\'') {
        std::size_t close = html_.find(html_[at], at + 1);
        at = close == std::string_view::npos ? html_.size() : close + 1;
      } else {
        while (at < html_.size() && !is_space(html_[at]) && html_[at] != '>') ++at;
      }
    }
    return html_.size();
  }

  std::size_t scan_start_tag(std::size_t lt) {
    std::size_t at = lt + 1;
    std::string name = read_name(at);
    bool self_closing = false;
    std::size_t end = skip_attributes(at, self_closing);

    if (name == "plaintext") return html_.size();
    if (is_one_of(name, kRawText)) return skip_raw_text(end, name);
    if (is_one_of(name, kNotCounted) || is_one_of(name, kNotCountedRoot)) return end;
    // Only in svg or math does "/>" close an element; an HTML "<div/>" goes on to be counted as
    // open.
    if (self_closing && foreign_depth_ > 0) return end;

    // With max_depth 2, "<b><b><b>x</b></b></b>" loses its third start tag, bytes 6 to 9, and the
    // count for "b" becomes 1, so that scan_end_tag drops one "</b>" too. A dropped svg or math
    // leaves foreign_depth_ alone, as it never enters the stack.
    if (open_.size() >= max_depth_) {
      dropped_.emplace_back(lt, end);
      ++dropped_open_[name];
      return end;
    }
    if (name == "svg" || name == "math") ++foreign_depth_;
    open_.push_back(Open{std::move(name)});
    return end;
  }

  std::size_t scan_end_tag(std::size_t lt) {
    std::size_t at = lt + 2;
    std::string name = read_name(at);
    bool self_closing = false;
    std::size_t end = skip_attributes(at, self_closing);

    auto dropped = dropped_open_.find(name);
    // Dropped start tags are paired first: in the example of scan_start_tag the first "</b>",
    // bytes 10 to 14, goes, and the other two close the kept elements. Otherwise that end tag
    // would close a kept element too soon.
    if (dropped != dropped_open_.end() && dropped->second > 0) {
      --dropped->second;
      dropped_.emplace_back(lt, end);
      return end;
    }
    // An end tag closes the nearest open element of its name and everything inside it.
    for (std::size_t k = open_.size(); k-- > 0;) {
      if (open_[k].name != name) continue;
      while (open_.size() > k) {
        // Popping svg or math must lower the count, or later CDATA and "/>" would still be read by
        // foreign rules.
        if (open_.back().name == "svg" || open_.back().name == "math") --foreign_depth_;
        open_.pop_back();
      }
      break;
    }
    return end;
  }

  // Skips the text of a raw-text element up to its end tag, which is left for the next scan.
  std::size_t skip_raw_text(std::size_t from, std::string_view name) const {
    std::size_t at = from;
    while (true) {
      std::size_t lt = html_.find("</", at);
      if (lt == std::string_view::npos) return html_.size();
      std::size_t k = 0;
      while (k < name.size() && lt + 2 + k < html_.size() && to_lower(html_[lt + 2 + k]) == name[k]) ++k;
      std::size_t after = lt + 2 + k;
      // The name must be followed by a space, '/', '>' or the end of input: "</titles>" does not
      // end a title, and the search goes on behind its "</".
      if (k == name.size() &&
          (after >= html_.size() || is_space(html_[after]) || html_[after] == '/' || html_[after] == '>'))
        return lt;
      at = lt + 2;
    }
  }

  std::string_view html_;
  std::size_t max_depth_;
  std::vector<Open> open_;
  std::size_t foreign_depth_ = 0;
  std::unordered_map<std::string, std::size_t> dropped_open_;
  std::vector<std::pair<std::size_t, std::size_t>> dropped_;
};

}  // namespace

std::optional<std::string> flatten_deep_nesting(std::string_view html, std::size_t max_depth) {
  auto dropped = Scanner(html, max_depth).dropped_ranges();
  if (dropped.empty()) return std::nullopt;
  std::string out;
  out.reserve(html.size());
  std::size_t kept_from = 0;
  // For the ranges (6, 9) and (10, 14) of the example in scan_start_tag this keeps bytes 0 to 6, 9
  // to 10 and, after the loop, the rest: "<b><b>x</b></b>".
  for (auto [begin, end] : dropped) {
    out.append(html.substr(kept_from, begin - kept_from));
    kept_from = end;
  }
  out.append(html.substr(kept_from));
  return out;
}

}  // namespace scrivly::html
