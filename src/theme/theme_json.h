#pragma once
// The JSON form of the theme ("theme.json"). Colours are written in their text form ("LightBlue",
// "#FF0000", "12") and read from a colour text or from {"Rgb": [r, g, b]} / {"Indexed": n};
// modifier sets are written and read as "BOLD | DIM". Every key of the records is required; in a
// style "fg", "bg" and "underline_color" may be missing or null.

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json.h"
#include "theme/theme_config.h"

namespace scrivly::widgets {

json::Result<Color> read_color_json(json::Reader& in);
json::Status write_color_json(json::Writer& out, const Color& color);
json::Result<Modifier> read_modifier_json(json::Reader& in);
json::Status write_modifier_json(json::Writer& out, const Modifier& modifier);

constexpr auto json_description(json::Type<Color>) { return json::custom<Color>(&read_color_json, &write_color_json); }
constexpr auto json_description(json::Type<Modifier>) {
  return json::custom<Modifier>(&read_modifier_json, &write_modifier_json);
}
constexpr auto json_description(json::Type<Style>) {
  return json::record<Style>("Style", json::field("fg", &Style::fg), json::field("bg", &Style::bg),
                             json::field("underline_color", &Style::underline_color),
                             json::field("add_modifier", &Style::add_modifier),
                             json::field("sub_modifier", &Style::sub_modifier));
}

}  // namespace scrivly::widgets

namespace scrivly {

constexpr auto json_description(json::Type<ThemeColors>) {
  return json::record<ThemeColors>(
      "ThemeColors", json::field("textColor", &ThemeColors::textColor),
      json::field("primaryColor", &ThemeColors::primaryColor), json::field("warningColor", &ThemeColors::warningColor),
      json::field("errorColor", &ThemeColors::errorColor), json::field("successColor", &ThemeColors::successColor),
      json::field("infoColor", &ThemeColors::infoColor));
}

constexpr auto json_description(json::Type<BasicSetting>) {
  return json::record<BasicSetting>("BasicSetting", json::field("text", &BasicSetting::text),
                                    json::field("border", &BasicSetting::border),
                                    json::field("border_title", &BasicSetting::border_title),
                                    json::field("border_info", &BasicSetting::border_info));
}

constexpr auto json_description(json::Type<SearchSetting>) {
  return json::record<SearchSetting>(
      "SearchSetting", json::field("success_border", &SearchSetting::success_border),
      json::field("success_border_info", &SearchSetting::success_border_info),
      json::field("error_border", &SearchSetting::error_border),
      json::field("error_border_info", &SearchSetting::error_border_info),
      json::field("placeholder", &SearchSetting::placeholder), json::field("text", &SearchSetting::text));
}

constexpr auto json_description(json::Type<NovelSetting>) {
  return json::record<NovelSetting>("NovelSetting", json::field("chapter", &NovelSetting::chapter),
                                    json::field("page", &NovelSetting::page),
                                    json::field("content", &NovelSetting::content),
                                    json::field("progress", &NovelSetting::progress),
                                    json::field("border", &NovelSetting::border));
}

constexpr auto json_description(json::Type<ThemeConfig>) {
  return json::record<ThemeConfig>(
      "ThemeConfig", json::field("colors", &ThemeConfig::colors), json::field("logo", &ThemeConfig::logo),
      json::field("highlight", &ThemeConfig::highlight), json::field("selected", &ThemeConfig::selected),
      json::field("empty", &ThemeConfig::empty), json::field("detailInfo", &ThemeConfig::detailInfo),
      json::field("basic", &ThemeConfig::basic), json::field("loadingModal", &ThemeConfig::loadingModal),
      json::field("warningModal", &ThemeConfig::warningModal), json::field("errorModal", &ThemeConfig::errorModal),
      json::field("search", &ThemeConfig::search), json::field("novel", &ThemeConfig::novel));
}

// The theme in a "theme.json" text, with the reader's error when it is not one.
json::Result<ThemeConfig> parse_theme_config(std::string_view text);

// The theme in a "theme.json" text, or nullopt for any failure (the caller falls back to the
// default theme).
std::optional<ThemeConfig> read_theme_config(std::string_view text);

// The pretty text of "theme.json".
std::string theme_config_text(const ThemeConfig& theme);

}  // namespace scrivly
