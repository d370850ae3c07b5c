/*
 * Gives the route table and the navigation code one shared spelling of each path. app_routes
 * registers kBookDetail and navigate_to_book_detail pushes it, so a changed value takes effect in
 * both places at once.
 */
#pragma once
// The paths of the reader's pages.

namespace scrivly::paths {

inline constexpr const char* kRoot = "/";
inline constexpr const char* kHome = "/home";
inline constexpr const char* kSelectHistory = "/select-history";
inline constexpr const char* kSelectFile = "/select-file";
inline constexpr const char* kLocalNovel = "/local-novel";
inline constexpr const char* kBookSource = "/book-source";
inline constexpr const char* kSelectBooks = "/select-books";
inline constexpr const char* kBookDetail = "/book-detail";
inline constexpr const char* kNetworkNovel = "/network-novel";
inline constexpr const char* kThemeSetting = "/theme-setting";

}  // namespace scrivly::paths
