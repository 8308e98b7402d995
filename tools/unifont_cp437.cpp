// Build step: picks the 256 glyphs of code page 437 out of GNU Unifont (8 x 16 cells) and
// writes them as a C++ table for the window's text mode.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "platform/cp437.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velunor_unifont_cp437 unifont.hex output.inc\n";
    return 2;
  }
  std::ifstream hex(argv[1]);
  if (!hex) {
    std::cerr << "velunor_unifont_cp437: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::map<char32_t, std::string> glyphs;
  std::string line;
  while (std::getline(hex, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const char32_t cp = std::stoul(line.substr(0, colon), nullptr, 16);
    const std::string bits = line.substr(colon + 1);
    if (bits.size() == 32) glyphs[cp] = bits;  // 8 pixels wide only
  }
  std::ofstream out(argv[2]);
  out << "// Generated from GNU Unifont: 256 glyphs of 16 rows, one byte a row, MSB left.\n";
  out << "static const unsigned char kConsoleGlyphs[256][16] = {\n";
  for (int code = 0; code < 256; ++code) {
    char32_t cp = DisplayCodePointFromCp437(static_cast<unsigned char>(code));
    if (code == 0 || code == 255) cp = 0x20;
    std::string bits = glyphs.count(cp) ? glyphs[cp] : std::string(32, '0');
    out << "  {";
    for (int row = 0; row < 16; ++row)
      out << "0x" << bits.substr(row * 2, 2) << (row < 15 ? "," : "");
    out << "},\n";
  }
  out << "};\n";
  return 0;
}
