#include "cache/text_encoding.h"

#include <string>

#include "cache/text_encoding_json.h"

namespace scrivly {

namespace {

struct Label {
  std::string_view label;
  TextEncoding encoding;
};

constexpr Label kLabels[] = {
    {"unicode-1-1-utf-8", TextEncoding::Utf8}, {"unicode11utf8", TextEncoding::Utf8},
    {"unicode20utf8", TextEncoding::Utf8},     {"utf-8", TextEncoding::Utf8},
    {"utf8", TextEncoding::Utf8},              {"x-unicode20utf8", TextEncoding::Utf8},
    {"chinese", TextEncoding::Gbk},            {"csgb2312", TextEncoding::Gbk},
    {"csiso58gb231280", TextEncoding::Gbk},    {"gb2312", TextEncoding::Gbk},
    {"gb_2312", TextEncoding::Gbk},            {"gb_2312-80", TextEncoding::Gbk},
    {"gbk", TextEncoding::Gbk},                {"iso-ir-58", TextEncoding::Gbk},
    {"x-gbk", TextEncoding::Gbk},              {"unicodefffe", TextEncoding::Utf16Be},
    {"utf-16be", TextEncoding::Utf16Be},       {"csunicode", TextEncoding::Utf16Le},
    {"iso-10646-ucs-2", TextEncoding::Utf16Le}, {"ucs-2", TextEncoding::Utf16Le},
    {"unicode", TextEncoding::Utf16Le},        {"unicodefeff", TextEncoding::Utf16Le},
    {"utf-16", TextEncoding::Utf16Le},         {"utf-16le", TextEncoding::Utf16Le},
};

bool is_ascii_white_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view encoding_name(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Gbk: return "GBK";
    case TextEncoding::Utf16Le: return "UTF-16LE";
    case TextEncoding::Utf16Be: return "UTF-16BE";
  }
  return "UTF-8";
}

std::optional<TextEncoding> encoding_for_label(std::string_view label) {
  while (!label.empty() && is_ascii_white_space(label.front())) label.remove_prefix(1);
  while (!label.empty() && is_ascii_white_space(label.back())) label.remove_suffix(1);
  for (const Label& known : kLabels) {
    if (equals_ignoring_ascii_case(label, known.label)) return known.encoding;
  }
  return std::nullopt;
}

json::Result<TextEncoding> read_text_encoding_json(json::Reader& in) {
  SCRIVLY_TRY_ASSIGN(std::string label, in.read_string("a string"));
  std::optional<TextEncoding> encoding = encoding_for_label(label);
  if (!encoding) return err(in.at_value(json::Error("invalid encoding label: " + label)));
  return *encoding;
}

json::Status write_text_encoding_json(json::Writer& out, const TextEncoding& encoding) {
  out.string(encoding_name(encoding));
  return Unit{};
}

}  // namespace scrivly
