// The .npz form of the voices file: a zip archive of stored (uncompressed) entries, each an .npy
// array "<voice id>.npy" of little-endian float32 with shape [rows, vectors, floats]. Only the
// central directory, the local headers and the .npy headers are read.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "murmelo/voices/byte_reader.h"
#include "murmelo/voices/voices_file.h"
#include "platform/text/utf8.h"

namespace scrivly::murmelo {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64EndOfDirectory = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kLocatorSize = 20;

VoicesDecodeError malformed(const std::string& what) { return {"malformed voices archive: " + what}; }

// Both numbers come from the file itself, so read_directory bounds them by the bytes present
// before it relies on them.
struct Directory {
  std::uint64_t entries = 0;
  std::uint64_t offset = 0;
};

struct Entry {
  std::string name;
  std::uint16_t method = 0;
  std::uint64_t size = 0;          // compressed size; equal to the data's for stored entries
  std::uint64_t local_offset = 0;
};

// Dereferences without a check, so the caller must already know that four bytes exist at `at`.
std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(*ByteReader(bytes, at).unsigned_le(4));
}

// The end-of-directory record: searched back from the end over the longest possible comment.
Result<Directory, VoicesDecodeError> find_directory(std::string_view bytes) {
  if (bytes.size() < kEndOfDirectorySize) return err(malformed("no end of central directory"));
  // A comment length is 16 bits, so the record cannot start more than 22 + 65535 = 65557 bytes
  // before the end. A shorter file is searched back to its first byte.
  const std::size_t lowest = bytes.size() > kEndOfDirectorySize + 0xFFFF ? bytes.size() - kEndOfDirectorySize - 0xFFFF : 0;
  // Comparing before the decrement lets the unsigned index reach 0 without wrapping: with 22
  // bytes, `at` starts at 1, passes the test and becomes 0, the one possible position.
  for (std::size_t at = bytes.size() - kEndOfDirectorySize + 1; at-- > lowest;) {
    if (u32_at(bytes, at) != kEndOfDirectory) continue;
    // Byte 10 holds the total entry count. The reads from there end at byte 20, which fits because
    // at least 22 bytes follow `at`.
    ByteReader end(bytes, at + 10);
    Directory directory{*end.unsigned_le(2), 0};
    end.unsigned_le(4);  // directory size
    directory.offset = *end.unsigned_le(4);
    // All ones in either field means that the real number did not fit and stands in the zip64
    // record; then both numbers are taken from there.
    if (directory.entries != 0xFFFF && directory.offset != 0xFFFFFFFF) return directory;
    // Zip64: the locator lies just before the record and points at the zip64 record.
    if (at < kLocatorSize || u32_at(bytes, at - kLocatorSize) != kZip64Locator)
      return err(malformed("no zip64 end of central directory locator"));
    const std::uint64_t record = *ByteReader(bytes, at - kLocatorSize + 8).unsigned_le(8);
    // Clamping an offset past the end leaves no bytes to read, so the signature check below
    // reports it, and the cast cannot cut a large value down to a plausible one.
    ByteReader zip64(bytes, record > bytes.size() ? bytes.size() : static_cast<std::size_t>(record));
    std::optional<std::uint64_t> signature = zip64.unsigned_le(4);
    if (!signature || *signature != kZip64EndOfDirectory) return err(malformed("no zip64 end of central directory"));
    // Skips the record size, two versions, two disk numbers and this disk's entry count: 8 + 2 + 2
    // + 4 + 4 + 8 = 28.
    if (!zip64.take(28)) return err(malformed("zip64 end of central directory cut off"));
    std::optional<std::uint64_t> entries = zip64.unsigned_le(8);
    std::optional<std::uint64_t> size = zip64.unsigned_le(8);
    std::optional<std::uint64_t> offset = zip64.unsigned_le(8);
    if (!entries || !size || !offset) return err(malformed("zip64 end of central directory cut off"));
    return Directory{*entries, *offset};
  }
  return err(malformed("no end of central directory"));
}

// The zip64 extra field replaces the 32-bit fields that are all ones, in this order.
bool apply_zip64_extra(std::string_view extra, std::uint64_t& uncompressed, std::uint64_t& compressed,
                       std::uint64_t& local_offset) {
  ByteReader fields(extra);
  // Each record is a 2-byte id, a 2-byte length and that many bytes. Records with other ids are
  // stepped over; fewer than four bytes left over end the loop without an error.
  while (fields.remaining() >= 4) {
    const std::uint64_t id = *fields.unsigned_le(2);
    const std::uint64_t length = *fields.unsigned_le(2);
    std::optional<std::string_view> data = fields.take(length);
    if (!data) return false;
    if (id != kZip64ExtraId) continue;
    ByteReader values(*data);
    for (std::uint64_t* field : {&uncompressed, &compressed, &local_offset}) {
      // Only fields that overflowed have a value here, so a field with a real 32-bit value must
      // not consume eight bytes. If just local_offset is all ones, its value is the first one.
      if (*field != 0xFFFFFFFF) continue;
      std::optional<std::uint64_t> value = values.unsigned_le(8);
      if (!value) return false;
      *field = *value;
    }
  }
  return true;
}

Result<std::vector<Entry>, VoicesDecodeError> read_directory(std::string_view bytes, const Directory& directory) {
  if (directory.offset > bytes.size()) return err(malformed("central directory out of range"));
  ByteReader reader(bytes, static_cast<std::size_t>(directory.offset));
  std::vector<Entry> entries;
  // A directory header takes at least 46 bytes.
  entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(directory.entries, reader.remaining() / 46)));
  for (std::uint64_t i = 0; i < directory.entries; ++i) {
    std::optional<std::string_view> fixed = reader.take(46);
    if (!fixed || u32_at(*fixed, 0) != kCentralHeader) return err(malformed("bad central directory header"));
    Entry entry;
    entry.method = static_cast<std::uint16_t>(*ByteReader(*fixed, 10).unsigned_le(2));
    ByteReader header(*fixed, 20);
    std::uint64_t compressed = *header.unsigned_le(4);
    // Not kept in the entry, but needed: a zip64 field lists it before the compressed size, so
    // leaving it out would shift the values.
    std::uint64_t uncompressed = *header.unsigned_le(4);
    const std::uint64_t name_length = *header.unsigned_le(2);
    const std::uint64_t extra_length = *header.unsigned_le(2);
    const std::uint64_t comment_length = *header.unsigned_le(2);
    std::uint64_t local_offset = *ByteReader(*fixed, 42).unsigned_le(4);
    std::optional<std::string_view> name = reader.take(name_length);
    std::optional<std::string_view> extra = reader.take(extra_length);
    // Name, extra field and comment follow the fixed part in this order; the comment is skipped
    // too, so that the reader stands at the next header.
    if (!name || !extra || !reader.take(comment_length)) return err(malformed("central directory cut off"));
    if (!apply_zip64_extra(*extra, uncompressed, compressed, local_offset))
      return err(malformed("bad zip64 extra field"));
    entry.name = std::string(*name);
    entry.size = compressed;
    entry.local_offset = local_offset;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The stored bytes of one entry, found through its local header.
Result<std::string_view, VoicesDecodeError> entry_data(std::string_view bytes, const Entry& entry) {
  if (entry.method != 0) return err(malformed("entry " + entry.name + " is compressed"));
  if (entry.local_offset > bytes.size()) return err(malformed("entry " + entry.name + " out of range"));
  ByteReader local(bytes, static_cast<std::size_t>(entry.local_offset));
  std::optional<std::string_view> fixed = local.take(30);
  if (!fixed || u32_at(*fixed, 0) != kLocalHeader) return err(malformed("bad local header of " + entry.name));
  // The local header's own name and extra lengths are used, as its extra field may differ from the
  // directory's and so shift the data.
  ByteReader lengths(*fixed, 26);
  const std::uint64_t name_length = *lengths.unsigned_le(2);
  const std::uint64_t extra_length = *lengths.unsigned_le(2);
  if (!local.take(name_length) || !local.take(extra_length)) return err(malformed("local header of " + entry.name + " cut off"));
  // The size comes from the directory, with zip64 already applied. The view points into `bytes`,
  // which must outlive it.
  std::optional<std::string_view> data = local.take(entry.size);
  if (!data) return err(malformed("data of " + entry.name + " cut off"));
  return *data;
}

// The value text after 'key': in a .npy header dictionary, up to the next ',' outside brackets.
std::optional<std::string_view> header_value(std::string_view header, std::string_view key) {
  const std::string quoted = "'" + std::string(key) + "'";
  const std::size_t at = header.find(quoted);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t start = header.find(':', at + quoted.size());
  if (start == std::string_view::npos) return std::nullopt;
  ++start;
  while (start < header.size() && header[start] == ' ') ++start;
  // For "(510, 1, 256), }" the commas at depth 1 are passed over and the comma after the bracket
  // ends the value, giving "(510, 1, 256)".
  int depth = 0;
  for (std::size_t end = start; end < header.size(); ++end) {
    const char c = header[end];
    if (c == '(') ++depth;
    else if (c == ')') --depth;
    if ((c == ',' && depth == 0) || c == '}' || depth < 0) return header.substr(start, end - start + (depth < 0 ? 1 : 0));
  }
  return std::nullopt;
}

// "(510, 1, 256)" as its numbers; nullopt for anything else.
std::optional<std::vector<std::uint64_t>> parse_shape(std::string_view text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
  std::vector<std::uint64_t> dims;
  std::uint64_t value = 0;
  bool in_number = false;
  for (char c : text.substr(1, text.size() - 2)) {
    if (c >= '0' && c <= '9') {
      // The limit leaves room for any digit: 1844674407370955160 * 10 + 9 still fits in 64 bits.
      if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      in_number = true;
    } else if (c == ',' || c == ' ') {
      // The flag keeps the space after a comma from adding a second number, and lets the trailing
      // comma of "(3,)" pass with one dimension.
      if (in_number) dims.push_back(value);
      value = 0;
      in_number = false;
    } else {
      return std::nullopt;
    }
  }
  if (in_number) dims.push_back(value);
  return dims;
}

Result<VoicePack, VoicesDecodeError> decode_npy(std::string_view data, const std::string& name) {
  ByteReader reader(data);
  std::optional<std::string_view> magic = reader.take(6);
  std::optional<std::uint64_t> major = reader.unsigned_le(1);
  if (!magic || *magic != "\x93NUMPY" || !major || !reader.unsigned_le(1)) return err(malformed(name + " is not a .npy array"));
  // Version 1 stores the header length in 2 bytes, later versions in 4.
  std::optional<std::uint64_t> header_length = reader.unsigned_le(*major == 1 ? 2 : 4);
  std::optional<std::string_view> header = header_length ? reader.take(*header_length) : std::nullopt;
  if (!header) return err(malformed(name + ": .npy header cut off"));
  std::optional<std::string_view> descr = header_value(*header, "descr");
  std::optional<std::string_view> fortran = header_value(*header, "fortran_order");
  std::optional<std::string_view> shape_text = header_value(*header, "shape");
  if (!descr || *descr != "'<f4'") return err(malformed(name + " is not little-endian float32"));
  // The loops below fill the last index fastest, which matches the order of the bytes only in C
  // order.
  if (!fortran || *fortran != "False") return err(malformed(name + " is not in C order"));
  std::optional<std::vector<std::uint64_t>> shape = shape_text ? parse_shape(*shape_text) : std::nullopt;
  if (!shape || shape->size() != 3) return err(malformed(name + " is not of shape [rows, vectors, floats]"));
  const std::uint64_t rows = (*shape)[0], vectors = (*shape)[1], floats = (*shape)[2];
  // Also keeps the divisors below from being zero. An array with no rows passes and gives an empty
  // pack.
  if (rows > 0 && (vectors == 0 || floats == 0)) return err(malformed(name + " has empty style vectors"));
  // Each factor is checked against the bytes left before it is multiplied, so nothing overflows
  // and nothing is allocated that the data cannot fill.
  const std::uint64_t left_floats = reader.remaining() / 4;
  // For [510, 1, 256], 130560 floats left give 130560 / 256 / 1 = 510 rows, which passes; with one
  // float less the quotient is 509 and the array is refused.
  if (rows > 0 && (floats > left_floats || vectors > left_floats / floats || rows > left_floats / floats / vectors))
    return err(malformed(name + " holds fewer floats than its shape"));
  VoicePack pack(static_cast<std::size_t>(rows));
  for (StyleRow& row : pack) {
    row.resize(static_cast<std::size_t>(vectors));
    for (StyleVector& vector : row) {
      vector.resize(static_cast<std::size_t>(floats));
      // The check above guarantees four bytes for every read here, so the result is dereferenced
      // directly.
      for (float& value : vector) value = *reader.float_le();
    }
  }
  return pack;
}

}  // namespace

// Finds the directory, reads every header, then decodes entry by entry. The first failure returns
// at once and drops the table built so far.
Result<VoiceTable, VoicesDecodeError> decode_voice_archive(std::string_view bytes) {
  SCRIVLY_TRY_ASSIGN(const Directory directory, find_directory(bytes));
  SCRIVLY_TRY_ASSIGN(const std::vector<Entry> entries, read_directory(bytes, directory));
  VoiceTable table;
  table.reserve(entries.size());
  for (const Entry& entry : entries) {
    constexpr std::string_view kSuffix = ".npy";
    if (!entry.name.ends_with(kSuffix)) return err(malformed("entry " + entry.name + " is not a .npy array"));
    std::string id = entry.name.substr(0, entry.name.size() - kSuffix.size());
    if (!text::is_valid_utf8(id)) return err(malformed("an entry name is not UTF-8"));
    SCRIVLY_TRY_ASSIGN(const std::string_view data, entry_data(bytes, entry));
    SCRIVLY_TRY_ASSIGN(VoicePack pack, decode_npy(data, entry.name));
    // A name that occurs twice keeps the pack of its later entry.
    table.insert_or_assign(std::move(id), std::move(pack));
  }
  return table;
}

}  // namespace scrivly::murmelo
