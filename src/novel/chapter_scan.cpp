#include "novel/chapter_scan.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/base/search_bytes.h"
#include "platform/text/decoder.h"
#include "ruvesta/utils/trim.h"

namespace scrivly {

namespace {

using text::Encoding;

bool is_utf16(Encoding encoding) { return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be; }

// "第" in each encoding: a line without these bytes cannot hold a heading.
std::string_view heading_marker(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return "\xE7\xAC\xAC";
    case Encoding::Gbk: return "\xB5\xDA";
    case Encoding::Utf16Le: return "\x2C\x7B";
    case Encoding::Utf16Be: return "\x7B\x2C";
  }
  return "\xE7\xAC\xAC";
}

// The last line feed byte in data[0, end), or nullptr (memrchr is not on every system).
const char* last_feed_before(const char* data, std::size_t end) {
  while (end > 0) {
    if (data[--end] == '\n') return data + end;
  }
  return nullptr;
}

// The first occurrence of `pattern` (2 to 4 bytes) in `region` at or after `from`, or npos.
// Sixteen starting positions are tested at a time for the pattern's first two bytes.
std::size_t find_bytes(std::string_view region, std::string_view pattern, std::size_t from) {
  const std::size_t n = region.size();
  const std::size_t m = pattern.size();
  if (from >= n || n - from < m) return std::string_view::npos;
  const char* data = region.data();
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(pattern[0]);
  const __m128i second = _mm_set1_epi8(pattern[1]);
  for (; at + 17 <= n; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
    while (mask != 0) {
      const std::size_t candidate = at + static_cast<std::size_t>(__builtin_ctz(mask));
      if (candidate + m <= n && std::memcmp(data + candidate, pattern.data(), m) == 0) return candidate;
      mask &= mask - 1;
    }
  }
#endif
  const std::size_t found = search_bytes(data + at, n - at, pattern);
  return found == std::string_view::npos ? found : at + found;
}

// Whether "第.+章" matches somewhere in `line`: a 第, then at least one character other than a
// line feed, then a 章 on the same line.
bool is_heading(std::string_view line) {
  constexpr std::string_view kFirst = "第";
  constexpr std::string_view kLast = "章";
  std::size_t from = 0;
  while (from < line.size()) {
    const std::size_t feed = line.find('\n', from);
    const std::string_view part = line.substr(from, feed == std::string_view::npos ? std::string_view::npos : feed - from);
    const std::size_t first = part.find(kFirst);
    const std::size_t last = part.rfind(kLast);
    if (first != std::string_view::npos && last != std::string_view::npos && last > first + kFirst.size()) return true;
    if (feed == std::string_view::npos) break;
    from = feed + 1;
  }
  return false;
}

// Finds the heading lines among complete lines handed over chunk by chunk.
class HeadingFinder {
 public:
  explicit HeadingFinder(Encoding encoding)
      : encoding_(encoding), utf16_(is_utf16(encoding)), marker_(heading_marker(encoding)) {}

  // The end of the last complete line in data[0, n), or 0 when there is none.
  std::size_t complete_end(const char* data, std::size_t n, std::uint64_t base) const {
    std::size_t end = n;
    while (end > 0) {
      const char* found = last_feed_before(data, end);
      if (!found) return 0;
      const std::size_t at = static_cast<std::size_t>(found - data);
      if (const std::optional<std::size_t> line_end = line_end_at(data, n, at, base)) return *line_end;
      end = at;
    }
    return 0;
  }

  // The end of the first line in data[0, n) (n when it has no end there).
  std::size_t first_line_end(const char* data, std::size_t n, std::uint64_t base) const {
    return next_line(data, n, 0, base);
  }

  // Whether a piece of a line could make it a heading: it holds the bytes of 第, or a byte that
  // may begin a byte-order mark of the line's own (the line starting at data[0] when
  // `starts_line`).
  bool may_hold_heading(const char* data, std::size_t n, bool starts_line) const {
    const std::string_view piece(data, n);
    if (find_bytes(piece, marker_, 0) != std::string_view::npos) return true;
    if (utf16_) return false;
    return piece.find('\xFF') != std::string_view::npos ||
           (starts_line && encoding_ == Encoding::Gbk && piece.starts_with("\xEF\xBB\xBF"));
  }

  // The complete lines data[0, n), whose first byte is at file offset `base`.
  void add_lines(const char* data, std::size_t n, std::uint64_t base, std::vector<LocalChapter>& chapters) {
    candidates_.clear();
    const std::string_view region(data, n);
    if (!utf16_ && region.find('\xFF') != std::string_view::npos) {
      // Bytes that may begin a UTF-16 mark: every line is decoded on its own.
      for (std::size_t at = 0; at < n; at = next_line(data, n, at, base)) candidates_.push_back(at);
    } else {
      for (std::size_t at = find_bytes(region, marker_, 0); at != std::string_view::npos;
           at = find_bytes(region, marker_, at + 1)) {
        candidates_.push_back(line_start(data, at, base));
      }
      if (encoding_ == Encoding::Gbk) {
        // A GBK line that begins with the UTF-8 mark is decoded as UTF-8.
        if (region.starts_with("\xEF\xBB\xBF")) candidates_.push_back(0);
        // Line feeds are rare in the text: the standard search's scan for the first byte is quick.
        constexpr std::string_view kMarkedLine = "\n\xEF\xBB\xBF";
        for (std::size_t at = region.find(kMarkedLine); at != std::string_view::npos;
             at = region.find(kMarkedLine, at + 1)) {
          candidates_.push_back(at + 1);
        }
      }
      std::sort(candidates_.begin(), candidates_.end());
      candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    }
    for (std::size_t start : candidates_) {
      const std::size_t end = next_line(data, n, start, base);
      test_line(region.substr(start, end - start), base + start, chapters);
    }
  }

 private:
  // For a byte 0x0A at `at`: the end of the line it ends, or nullopt when it is no line feed
  // (half of another UTF-16 code unit).
  std::optional<std::size_t> line_end_at(const char* data, std::size_t n, std::size_t at, std::uint64_t base) const {
    if (!utf16_) return at + 1;
    if (encoding_ == Encoding::Utf16Le) {
      if ((base + at) % 2 != 0 || at + 1 >= n || data[at + 1] != 0) return std::nullopt;
      return at + 2;
    }
    if ((base + at) % 2 != 1 || data[at - 1] != 0) return std::nullopt;
    return at + 1;
  }

  // The end of the line that contains byte `at` (n when it runs to the end of the region).
  std::size_t next_line(const char* data, std::size_t n, std::size_t at, std::uint64_t base) const {
    while (at < n) {
      const void* found = std::memchr(data + at, '\n', n - at);
      if (!found) return n;
      const std::size_t feed = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      if (const std::optional<std::size_t> end = line_end_at(data, n, feed, base)) return *end;
      at = feed + 1;
    }
    return n;
  }

  // The start of the line that contains byte `at`.
  std::size_t line_start(const char* data, std::size_t at, std::uint64_t base) const {
    std::size_t end = at;
    while (end > 0) {
      const char* found = last_feed_before(data, end);
      if (!found) return 0;
      const std::size_t feed = static_cast<std::size_t>(found - data);
      const std::optional<std::size_t> line_end = line_end_at(data, at + 1, feed, base);
      if (line_end && *line_end <= at) return *line_end;
      end = feed;
    }
    return 0;
  }

  void test_line(std::string_view line, std::uint64_t offset, std::vector<LocalChapter>& chapters) const {
    test_line_at(line, offset, chapters);
  }

 public:
  // Adds the line if it is a heading.
  void test_line_at(std::string_view line, std::uint64_t offset, std::vector<LocalChapter>& chapters) const {
    std::string decoded;
    if (utf16_) {
      const text::SniffedEncoding mark = text::sniff_byte_order_mark(line, encoding_);
      if (offset == 0 && mark.encoding == encoding_) line.remove_prefix(mark.mark_length);
      text::Decoder decoder(encoding_);
      decoder.decode(line, true, &decoded);
    } else {
      decoded = text::decode_with_bom(line, encoding_).text;
    }
    if (!is_heading(decoded)) return;
    chapters.push_back({std::string(ruvesta::trim_white_space(decoded)), offset});
  }

  Encoding encoding_;
  bool utf16_;
  std::string_view marker_;
  std::vector<std::size_t> candidates_;
};

struct ScanResult {
  bool malformed = false;
  std::vector<LocalChapter> chapters;
};

// Reads the whole file once, collecting headings and, when `check_from` is set, decoding the
// bytes from that offset on to see whether any is malformed (stopping at the first).
// A line longer than the scan's buffer: its bytes are not held, only where it starts and
// whether it may be a heading; a candidate is read again from the file once its end is known.
struct LongLine {
  std::uint64_t start = 0;
  bool candidate = false;
};

// Bytes kept from a long line's piece, so that a 第 cut by the end of the buffer is found: three,
// or four to keep the buffer starting at an even offset (where a UTF-16 code unit starts).
std::size_t long_line_overlap(std::uint64_t end) { return end % 2 == 1 ? 3 : 4; }

AppResult<Unit> finish_long_line(const NovelFile& file, const HeadingFinder& finder, const LongLine& line,
                                 std::uint64_t end, std::vector<LocalChapter>& chapters) {
  if (!line.candidate) return Unit{};
  SCRIVLY_TRY_ASSIGN(std::string bytes, file.read_exact_at(line.start, static_cast<std::size_t>(end - line.start)));
  finder.test_line_at(bytes, line.start, chapters);
  return Unit{};
}

// Reads the whole file once, collecting headings and, when `check_from` is set, decoding the
// bytes from that offset on to see whether any is malformed (stopping at the first).
AppResult<ScanResult> scan(const NovelFile& file, Encoding encoding, std::optional<std::size_t> check_from,
                           std::size_t chunk_size) {
  ScanResult result;
  HeadingFinder finder(encoding);
  text::Decoder check(encoding);
  std::vector<char> buffer(std::max<std::size_t>(chunk_size, 8));
  std::size_t held = 0;       // bytes of an unfinished line at the front of the buffer
  std::uint64_t base = 0;     // file offset of buffer[0]
  std::uint64_t checked = 0;  // file offset up to which the check has decoded
  std::optional<LongLine> long_line;
  while (true) {
    SCRIVLY_TRY_ASSIGN(std::size_t got, file.read_at(base + held, buffer.data() + held, buffer.size() - held));
    const bool at_end = got == 0;
    const std::size_t filled = held + got;
    if (check_from) {
      const std::uint64_t from = std::max<std::uint64_t>(checked, *check_from);
      const std::uint64_t chunk_end = base + filled;
      if (from < chunk_end || at_end) {
        const std::size_t skip = static_cast<std::size_t>(std::min<std::uint64_t>(from, chunk_end) - base);
        check.decode(std::string_view(buffer.data() + skip, filled - skip), at_end, nullptr);
        checked = chunk_end;
      }
      if (check.malformed()) {
        result.malformed = true;
        return result;
      }
    }
    const std::size_t complete = at_end ? filled : finder.complete_end(buffer.data(), filled, base);
    std::size_t lines_from = 0;
    if (long_line) {
      const std::size_t line_end = at_end ? filled : complete == 0 ? filled : finder.first_line_end(buffer.data(), filled, base);
      long_line->candidate = long_line->candidate || finder.may_hold_heading(buffer.data(), line_end, false);
      if (at_end || complete > 0) {
        SCRIVLY_TRY(finish_long_line(file, finder, *long_line, base + line_end, result.chapters));
        long_line.reset();
        lines_from = line_end;
      }
    } else if (complete == 0 && filled == buffer.size()) {
      long_line = LongLine{base, finder.may_hold_heading(buffer.data(), filled, true)};
    }
    if (long_line) {
      // Still inside a long line: only the last bytes are kept.
      const std::size_t kept = long_line_overlap(base + filled);
      std::memmove(buffer.data(), buffer.data() + filled - kept, kept);
      held = kept;
      base += filled - kept;
      continue;
    }
    finder.add_lines(buffer.data() + lines_from, complete - lines_from, base + lines_from, result.chapters);
    if (at_end) return result;
    std::memmove(buffer.data(), buffer.data() + complete, filled - complete);
    held = filled - complete;
    base += complete;
  }
}

}  // namespace

AppResult<DetectedNovel> detect_and_split(const NovelFile& file, std::size_t chunk_size) {
  char head[3] = {};
  SCRIVLY_TRY_ASSIGN(std::size_t head_size, file.read_at(0, head, sizeof head));
  const text::SniffedEncoding sniffed = text::sniff_byte_order_mark({head, head_size}, Encoding::Utf8);
  SCRIVLY_TRY_ASSIGN(ScanResult first, scan(file, sniffed.encoding, sniffed.mark_length, chunk_size));
  if (!first.malformed) return DetectedNovel{sniffed.encoding, std::move(first.chapters)};
  if (sniffed.mark_length == 0) {
    SCRIVLY_TRY_ASSIGN(ScanResult gbk, scan(file, Encoding::Gbk, 0, chunk_size));
    if (!gbk.malformed) return DetectedNovel{Encoding::Gbk, std::move(gbk.chapters)};
  }
  return err(AppError(IoError::custom("Unsupported", "Unsupported encoding")));
}

AppResult<std::vector<LocalChapter>> split_headings(const NovelFile& file, text::Encoding encoding,
                                                    std::size_t chunk_size) {
  SCRIVLY_TRY_ASSIGN(ScanResult result, scan(file, encoding, std::nullopt, chunk_size));
  return std::move(result.chapters);
}

}  // namespace scrivly
