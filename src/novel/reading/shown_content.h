#pragma once
// The text the reading page shows and what tells one shown text from another.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace scrivly {

// The chapter text is shared, never copied: a new text is a new pointer.
using SharedText = std::shared_ptr<const std::string>;

// Which text is shown: the chapter's index and the page's count of texts loaded so far. Every
// text loaded gets a new key, so a change is seen without looking at the text.
struct ContentKey {
  std::size_t chapter = 0;
  std::uint64_t version = 0;
  friend bool operator==(const ContentKey&, const ContentKey&) = default;
};

// A text with its key, as the page keeps it.
struct ShownContent {
  SharedText text;
  ContentKey key;
};

}  // namespace scrivly
