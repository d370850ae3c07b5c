/*
 * Feeds voice files to the decoder as raw bytes and compares the whole resulting table, or expects
 * a failure. The map form is built by hand with hex_bytes or by voice_map_bytes, and goes through
 * decode_voice_map or through decode_voices, which also takes zip archives. Archives come from
 * Python scripts that run_python writes into a temporary folder and runs, so those tests need
 * numpy installed. Truncation and random damage are tried on both forms, where a table may come
 * out or an error, but no partial result from a cut file.
 */
#include "murmelo/voices/voices_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "murmelo/support/voice_map_bytes.h"
#include "support/temp_home.h"

namespace scrivly::murmelo {
namespace {

using testing::voice_map_bytes;

// Takes ints so that bytes above 0x7F need no cast at the call, and builds by push_back so that
// zero bytes stay in the string.
std::string hex_bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

TEST(VoiceMap, ElevenByteExampleIsOneVoiceWithOneFloat) {
  // Read in order: one entry, key length 2, "ab", one row, one vector, one float, then 00 00 80
  // 3F, which is 1.0f with its lowest byte first.
  auto table = decode_voices(hex_bytes({0x01, 0x02, 0x61, 0x62, 0x01, 0x01, 0x01, 0x00, 0x00, 0x80, 0x3F}));
  ASSERT_TRUE(table.ok()) << table.error().message;
  EXPECT_EQ(*table, (VoiceTable{{"ab", VoicePack{StyleRow{StyleVector{1.0f}}}}}));
}

// The one-entry table {"a": [[[]]], ...} with the entry count written in each form.
TEST(VoiceMap, CountsInEveryVarintForm) {
  // What follows the entry count: key length 1, the key, one row, and zero vectors in that row.
  const std::string entry = hex_bytes({0x01, 'a', 0x01, 0x00});
  const VoiceTable expected{{"a", VoicePack{StyleRow{}}}};
  struct Case {
    const char* name;
    std::string count;
  };
  const Case cases[] = {
      {"one byte", hex_bytes({0x01})},
      {"251 + 2 bytes", hex_bytes({251, 0x01, 0x00})},
      {"252 + 4 bytes", hex_bytes({252, 0x01, 0x00, 0x00, 0x00})},
      {"253 + 8 bytes", hex_bytes({253, 0x01, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    auto table = decode_voice_map(c.count + entry);
    ASSERT_TRUE(table.ok()) << c.name << ": " << table.error().message;
    EXPECT_EQ(*table, expected) << c.name;
  }
}

TEST(VoiceMap, LongFormsOfTextLengthsAndFloatCounts) {
  // Key length 2 as 251 02 00, float count 1 as 252 01 00 00 00, row count 1 as 253 ...
  const std::string bytes = hex_bytes({0x01, 251, 0x02, 0x00, 'z', 'f', 253, 1, 0, 0, 0, 0, 0, 0, 0, 0x01, 252,
                                       0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40});
  // The vector count between the row count and the float count keeps the one-byte form, so forms
  // may be mixed within an entry. The last four bytes, 00 00 00 40, are 2.0f.
  auto table = decode_voice_map(bytes);
  ASSERT_TRUE(table.ok()) << table.error().message;
  EXPECT_EQ(*table, (VoiceTable{{"zf", VoicePack{StyleRow{StyleVector{2.0f}}}}}));
}

// A single byte holds counts up to 250. 300 is 0x012C, so put_count writes 251, 2C, 01; the 300
// empty rows then take one zero byte each.
TEST(VoiceMap, CountOf300NeedsTheTwoByteForm) {
  VoicePack pack(300, StyleRow{});
  auto table = decode_voice_map(voice_map_bytes({{"v", pack}}));
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(table->at("v").size(), 300u);
}

TEST(VoiceMap, MarkersTwoFiftyFourAndTwoFiftyFiveFail) {
  for (int marker : {254, 255}) {
    // As the entry count, and as a row count inside an entry.
    for (const std::string& bytes : {hex_bytes({marker, 0, 0, 0, 0}), hex_bytes({0x01, 0x01, 'a', marker, 0, 0})}) {
      // 254 and 255 are neither plain counts nor the start of a longer form, so the decoder must
      // refuse them at whatever depth a count is read.
      auto table = decode_voice_map(bytes);
      EXPECT_FALSE(table.ok()) << "marker " << marker;
    }
  }
}

TEST(VoiceMap, LaterDuplicateWinsAndTrailingBytesAreIgnored) {
  const VoicePack first{StyleRow{StyleVector{1.0f}}};
  const VoicePack second{StyleRow{StyleVector{2.0f, 3.0f}}, StyleRow{}};
  // The second pack replaces the first whole and is not appended to it. Reading stops after the
  // declared two entries, so the tail is not looked at, even though its last bytes are not valid
  // UTF-8.
  auto table = decode_voice_map(voice_map_bytes({{"zf_001", first}, {"zf_001", second}}) + "trailing \xFF\xFE");
  ASSERT_TRUE(table.ok()) << table.error().message;
  EXPECT_EQ(*table, (VoiceTable{{"zf_001", second}}));
}

TEST(VoiceMap, EmptyMapAndVectorsOfAnyLength) {
  auto empty = decode_voice_map(hex_bytes({0x00}));
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
  // Vectors in one row may differ in length; 257 also pushes a float count past the one-byte form.
  const VoicePack odd{StyleRow{StyleVector(3, 0.5f), StyleVector(257, -1.0f)}};
  auto table = decode_voice_map(voice_map_bytes({{"x", odd}}));
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(table->at("x"), odd);
}

TEST(VoiceMap, KeyThatIsNotUtf8Fails) {
  // C3 opens a two-byte character, but 28 cannot continue it. The closing 00 is a valid row count
  // of zero, which leaves the key as the sole reason to fail.
  EXPECT_FALSE(decode_voice_map(hex_bytes({0x01, 0x02, 0xC3, 0x28, 0x00})).ok());
}

TEST(VoiceMap, EveryTruncationOfATwoEntryFileFails) {
  const std::string bytes = voice_map_bytes({{"zf_001", VoicePack{StyleRow{StyleVector{1.0f, 2.0f}}, StyleRow{}}},
                                             {"zm_010", VoicePack{StyleRow{StyleVector(300, 0.25f)}}}});
  // The uncut bytes must decode first, otherwise the failures below would prove nothing about the
  // cuts. A cut at 0 is an empty file, which fails too, unlike the single byte 00 of an empty map.
  ASSERT_TRUE(decode_voice_map(bytes).ok());
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    auto table = decode_voice_map(bytes.substr(0, cut));
    EXPECT_FALSE(table.ok()) << "cut at " << cut;
  }
}

TEST(VoiceMap, HugeDeclaredCountsWithFewBytesFailWithoutReserving) {
  // Counts near 2^64 for the map, a pack, a row and a vector: each must fail on the missing
  // bytes, not on an allocation of the declared size.
  const std::string huge = hex_bytes({253, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // The prefixes supply valid bytes up to the count under test: none for the map, then key "a" for
  // the row count, one row for the vector count, and one vector for the float count.
  const std::string cases[] = {
      huge,
      hex_bytes({0x01, 0x01, 'a'}) + huge,
      hex_bytes({0x01, 0x01, 'a', 0x01}) + huge,
      hex_bytes({0x01, 0x01, 'a', 0x01, 0x01}) + huge,
      hex_bytes({0x01}) + huge,  // a key length
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(decode_voice_map(bytes).ok());
}

// Binary mode and istreambuf_iterator keep the bytes as they are, whitespace included. A file that
// cannot be opened gives an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `script` (Debian's Python with numpy) with `argument` as its one argument.
bool run_python(const testing::TempDir& dir, const std::string& script, const std::filesystem::path& argument) {
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before Python opens it.
  std::ofstream(dir.path() / "write.py") << script;
  const std::string command = "/usr/bin/python3 " + (dir.path() / "write.py").string() + " " + argument.string();
  return std::system(command.c_str()) == 0;
}

// numpy's own archive writer, with the same values as a map-format table.
TEST(VoiceArchive, NumpyArchiveGivesTheSameTableAsTheMapForm) {
  testing::TempDir dir;
  const auto path = dir.path() / "voices.npz";
  const std::string script =
      "import numpy as np, sys\n"
      "a = np.arange(3 * 1 * 4, dtype='<f4').reshape(3, 1, 4) / 8\n"
      "b = np.full((2, 1, 4), -1.5, dtype='<f4')\n"
      "np.savez(sys.argv[1], zf_001=a, zm_010=b)\n";
  ASSERT_TRUE(run_python(dir, script, path));
  const std::string bytes = read_file(path);
  ASSERT_TRUE(bytes.starts_with("PK\x03\x04"));

  // Mirrors arange(12) reshaped row by row: a[2][0][3] is 11 / 8 = 1.375. Eighths are exact in a
  // float, so the tables can be compared without a tolerance.
  VoicePack a(3, StyleRow(1, StyleVector(4)));
  for (int r = 0; r < 3; ++r)
    for (int f = 0; f < 4; ++f) a[r][0][f] = static_cast<float>(r * 4 + f) / 8;
  const VoicePack b(2, StyleRow(1, StyleVector(4, -1.5f)));
  auto from_map = decode_voices(voice_map_bytes({{"zf_001", a}, {"zm_010", b}}));
  auto from_archive = decode_voices(bytes);
  ASSERT_TRUE(from_map.ok());
  ASSERT_TRUE(from_archive.ok()) << from_archive.error().message;
  EXPECT_EQ(*from_archive, *from_map);

  // Cut anywhere, the archive fails (as a whole, never with part of the table).
  for (std::size_t cut = 4; cut < bytes.size(); cut += 7)
    EXPECT_FALSE(decode_voices(bytes.substr(0, cut)).ok()) << "cut at " << cut;
  // Damaged anywhere, it decodes or fails, and never reads outside the bytes (see under a
  // sanitizer). The signature stays, so the archive reader is the one that runs.
  std::uint32_t state = 99;
  // A fixed seed and unsigned wraparound make the damage the same on each run, so a failure can be
  // repeated. The new byte is taken from the top bits, as the low bits of such a generator repeat
  // quickly.
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = bytes;
    for (int k = 0, changes = 1 + static_cast<int>(next() % 3); k < changes; ++k)
      damaged[4 + next() % (damaged.size() - 4)] = static_cast<char>(next() >> 24);
    auto table = decode_voices(damaged);
    // Damage to a float or a name can still leave a readable archive, so the content is not
    // compared; the table just may not outgrow the two arrays.
    if (table.ok()) {
      EXPECT_LE(table->size(), 2u);
    }
  }
}

// The same archive with its central directory in zip64 form: all-ones sizes and offsets in the
// headers, the values in zip64 extra fields, and zip64 end records.
TEST(VoiceArchive, Zip64CentralDirectoryIsRead) {
  testing::TempDir dir;
  // The script keeps numpy's local entries as they are and rebuilds what follows them: directory,
  // zip64 end record, locator and plain end record. The directory offset is cut from data[-6:-2],
  // which holds because the plain end record has no comment after it.
  const std::string script = R"(import io, struct, sys, zipfile
import numpy as np
plain = io.BytesIO()
np.savez(plain, zf_001=np.arange(8, dtype='<f4').reshape(2, 1, 4), zm_010=np.ones((1, 1, 4), dtype='<f4'))
data = plain.getvalue()
entries = zipfile.ZipFile(io.BytesIO(data)).infolist()
directory_at = struct.unpack('<I', data[-6:-2])[0]  # the plain end record's directory offset
body = data[:directory_at]
directory = b''
for e in entries:
    name = e.filename.encode()
    extra = struct.pack('<HHQQQ', 1, 24, e.file_size, e.compress_size, e.header_offset)
    directory += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 45, 0, 0, 0, 0, e.CRC,
                             0xFFFFFFFF, 0xFFFFFFFF, len(name), len(extra), 0, 0, 0, 0, 0xFFFFFFFF) + name + extra
zip64_end_at = len(body) + len(directory)
zip64_end = struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, len(entries), len(entries), len(directory), len(body))
locator = struct.pack('<IIQI', 0x07064b50, 0, zip64_end_at, 1)
end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
open(sys.argv[1], 'wb').write(body + directory + zip64_end + locator + end)
)";
  const auto path = dir.path() / "zip64.npz";
  ASSERT_TRUE(run_python(dir, script, path));
  auto table = decode_voices(read_file(path));
  ASSERT_TRUE(table.ok()) << table.error().message;
  VoicePack a(2, StyleRow(1, StyleVector(4)));
  // Value i lands in row i / 4 at place i % 4, so 5 goes to a[1][0][1].
  for (int i = 0; i < 8; ++i) a[i / 4][0][i % 4] = static_cast<float>(i);
  EXPECT_EQ(*table, (VoiceTable{{"zf_001", a}, {"zm_010", VoicePack(1, StyleRow(1, StyleVector(4, 1.0f)))}}));
}

// Random damage to valid files never reads out of bounds (run under a sanitizer to see it) and
// either decodes or fails as a whole.
TEST(VoiceMap, DamagedFilesDecodeOrFail) {
  const std::string good = voice_map_bytes({{"zf_001", VoicePack{StyleRow{StyleVector{1.0f, 2.0f}}, StyleRow{}}},
                                            {"zm_010", VoicePack{StyleRow{StyleVector(40, 0.25f)}}}});
  std::uint32_t state = 12345;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int round = 0; round < 5000; ++round) {
    std::string bytes = good;
    for (int k = 0, changes = 1 + static_cast<int>(next() % 4); k < changes; ++k)
      bytes[next() % bytes.size()] = static_cast<char>(next() >> 24);
    // About a quarter of the rounds also lose their tail, so damaged counts meet missing bytes as
    // well.
    if (next() % 4 == 0) bytes.resize(next() % bytes.size());
    auto table = decode_voices(bytes);
    if (table.ok()) {
      EXPECT_LE(table->size(), 2u);
    }
  }
}

TEST(VoiceArchive, CompressedOrWrongTypedArraysFail) {
  testing::TempDir dir;
  const std::string script =
      "import numpy as np, sys\n"
      "np.savez_compressed(sys.argv[1] + '/deflated.npz', zf_001=np.zeros((2, 1, 4), dtype='<f4'))\n"
      "np.savez(sys.argv[1] + '/double.npz', zf_001=np.zeros((2, 1, 4)))\n"
      "np.savez(sys.argv[1] + '/flat.npz', zf_001=np.zeros((2, 4), dtype='<f4'))\n";
  ASSERT_TRUE(run_python(dir, script, dir.path()));
  // Each archive departs from the accepted form in one respect: deflated members, 8-byte floats
  // (numpy's default type), or two dimensions where three are needed.
  for (const char* name : {"deflated.npz", "double.npz", "flat.npz"}) {
    auto table = decode_voices(read_file(dir.path() / name));
    EXPECT_FALSE(table.ok()) << name;
  }
}

}  // namespace
}  // namespace scrivly::murmelo
