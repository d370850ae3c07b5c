#pragma once
// One streaming read of a novel file that finds its encoding and its chapter heading lines.
//
// Lines are read as raw bytes up to and including a line feed: the byte 0x0A in UTF-8 and GBK
// files, the code unit U+000A in the file's byte order in UTF-16 files. A line that matches
// "第.+章" somewhere, once decoded, is a heading; its title is the decoded line trimmed of white
// space and its start the byte offset of its first byte. UTF-8 and GBK lines are decoded on their
// own with byte-order-mark sniffing; UTF-16 lines in the file's encoding, the mark at the start
// of the file left out. The file is read in chunks and never held whole.

#include <cstddef>
#include <vector>

#include "error/app_error.h"
#include "cache/local_novel_cache.h"
#include "novel/novel_file.h"
#include "platform/text/encoding.h"

namespace scrivly {

inline constexpr std::size_t kScanChunkSize = std::size_t{1} << 20;

struct DetectedNovel {
  text::Encoding encoding;
  std::vector<LocalChapter> chapters;
};

// The file's encoding and headings. The encoding is the one the byte-order mark names, else
// UTF-8 if the whole file decodes cleanly as UTF-8, else GBK if it does so as GBK; otherwise
// the Io error Unsupported "Unsupported encoding". A read error is an Io error.
AppResult<DetectedNovel> detect_and_split(const NovelFile& file, std::size_t chunk_size = kScanChunkSize);

// The headings of a file in a known encoding. A read error is an Io error.
AppResult<std::vector<LocalChapter>> split_headings(const NovelFile& file, text::Encoding encoding,
                                                    std::size_t chunk_size = kScanChunkSize);

}  // namespace scrivly
