// Writes the gb18030 decoder's tables (src/platform/text/gb18030_table.inc) from glibc's
// "GB18030" converter, with the decoder's own choices on top: six two-byte codes that glibc maps
// beyond U+FFFF stay private-use characters, and 8135F437 is U+E7C7.
//   scrivly_gb18030_table OUTPUT

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kTwoBytePointers = 126 * 190;
constexpr std::size_t kFourBytePointersBelowPlane1 = 39420;

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// The code point the converter gives for one whole sequence, or 0.
char32_t convert_one(iconv_t cd, const unsigned char* bytes, std::size_t size) {
  char in[4];
  std::memcpy(in, bytes, size);
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t in_left = size;
  std::size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) || in_left != 0 ||
      sizeof out - out_left != 4) {
    return 0;
  }
  return static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 | static_cast<char32_t>(out[2]) << 16 |
         static_cast<char32_t>(out[3]) << 24;
}

constexpr std::size_t pointer_of(unsigned lead, unsigned trail) {
  return (lead - 0x81) * 190 + (trail - (trail < 0x7F ? 0x40 : 0x41));
}

struct Override {
  std::size_t pointer;
  char32_t code_point;
};
constexpr Override kTwoByteOverrides[] = {
    {pointer_of(0xFE, 0x51), 0xE816}, {pointer_of(0xFE, 0x52), 0xE817}, {pointer_of(0xFE, 0x53), 0xE818},
    {pointer_of(0xFE, 0x6C), 0xE831}, {pointer_of(0xFE, 0x76), 0xE83B}, {pointer_of(0xFE, 0x91), 0xE855},
};
constexpr Override kFourByteOverrides[] = {{7457, 0xE7C7}};

std::vector<char32_t> two_byte_table(iconv_t cd) {
  std::vector<char32_t> table(kTwoBytePointers);
  for (std::size_t pointer = 0; pointer < kTwoBytePointers; ++pointer) {
    const std::size_t trail = pointer % 190;
    const unsigned char bytes[2] = {static_cast<unsigned char>(0x81 + pointer / 190),
                                    static_cast<unsigned char>(trail + (trail < 0x3F ? 0x40 : 0x41))};
    table[pointer] = convert_one(cd, bytes, 2);
  }
  for (const Override& o : kTwoByteOverrides) table[o.pointer] = o.code_point;
  return table;
}

std::vector<char32_t> four_byte_table(iconv_t cd) {
  std::vector<char32_t> table(kFourBytePointersBelowPlane1);
  for (std::size_t pointer = 0; pointer < kFourBytePointersBelowPlane1; ++pointer) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(0x81 + pointer / 12600),
                                    static_cast<unsigned char>(0x30 + pointer / 1260 % 10),
                                    static_cast<unsigned char>(0x81 + pointer / 10 % 126),
                                    static_cast<unsigned char>(0x30 + pointer % 10)};
    table[pointer] = convert_one(cd, bytes, 4);
  }
  for (const Override& o : kFourByteOverrides) table[o.pointer] = o.code_point;
  return table;
}

// The two-byte table whole, sixteen-bit code points (0 where none), twelve to a line.
bool write_two_byte(std::ostream& out, const std::vector<char32_t>& table) {
  out << "constexpr char16_t kTwoByteCodePoints[" << table.size() << "] = {\n";
  for (std::size_t pointer = 0; pointer < table.size(); ++pointer) {
    if (table[pointer] > 0xFFFF) return false;
    char value[16];
    std::snprintf(value, sizeof value, "0x%04X,", static_cast<unsigned>(table[pointer]));
    out << (pointer % 12 == 0 ? "    " : " ") << value;
    if (pointer % 12 == 11 || pointer + 1 == table.size()) out << '\n';
  }
  out << "};\n";
  return true;
}

// The four-byte table as runs: consecutive pointers that map to consecutive code points.
void write_four_byte_runs(std::ostream& out, const std::vector<char32_t>& table) {
  out << "constexpr Gb18030Run kFourByteRuns[] = {\n";
  std::size_t on_line = 0;
  for (std::size_t pointer = 0; pointer < table.size();) {
    if (table[pointer] == 0) {
      ++pointer;
      continue;
    }
    std::size_t length = 1;
    while (pointer + length < table.size() && table[pointer + length] == table[pointer] + length) ++length;
    char run[64];
    std::snprintf(run, sizeof run, "{%zu, 0x%04X, %zu},", pointer, static_cast<unsigned>(table[pointer]), length);
    out << (on_line == 0 ? "    " : " ") << run;
    if (++on_line == 5) {
      out << '\n';
      on_line = 0;
    }
    pointer += length;
  }
  if (on_line != 0) out << '\n';
  out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: scrivly_gb18030_table OUTPUT\n";
    return 2;
  }
  iconv_t cd = iconv_open("UTF-32LE", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::cerr << "the C library has no GB18030 converter\n";
    return 1;
  }
  std::unique_ptr<void, IconvCloser> closer(cd);
  std::ofstream out(argv[1]);
  out << "// Generated by tools/gb18030_table from glibc's GB18030 converter; do not edit.\n"
         "// The two-byte codes by pointer, then the four-byte codes below U+10000 as runs of\n"
         "// {first pointer, its code point, length}.\n\n";
  if (!write_two_byte(out, two_byte_table(cd))) {
    std::cerr << "a two-byte code maps beyond U+FFFF\n";
    return 1;
  }
  out << '\n';
  write_four_byte_runs(out, four_byte_table(cd));
  out.close();
  if (!out) {
    std::cerr << "could not write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
