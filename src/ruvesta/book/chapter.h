#pragma once
// One entry of a network book's table of contents.

#include <string>

namespace scrivly::ruvesta {

struct Chapter {
  std::string name;
  std::string url;

  friend bool operator==(const Chapter&, const Chapter&) = default;
};

}  // namespace scrivly::ruvesta
