// The resource builder's sources: each reader turns one file of assets/ into the bytes of its
// region of velunor.dat, or throws SourceError with a message naming the file, line and fault.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// assets/stones.txt: 14 stones of four orientations -> 896 bytes, 0 a cell, 1 empty.
std::vector<uint8_t> ReadStoneShapes(const std::string& path);
// assets/cells.txt: a shade pattern and the ramp of each cell -> 7 images of 62 bytes.
std::vector<uint8_t> ReadCellImages(const std::string& path);
// assets/logo.txt: 29 lines of 209 '#' or '.' -> 6061 bytes, 2 lit, 0 dark.
std::vector<uint8_t> ReadLogo(const std::string& path);
// assets/manual.txt, UTF-8 -> exactly 14788 bytes of code page 437 with CR LF line ends,
// padded with blanks at the end. A missing file gives blanks only. Not yet complemented.
std::vector<uint8_t> ReadManual(const std::string& path);

// The standard colours 1 to 42 as the game sets them (index * 3: red, green, blue), the rest
// black. The previews show cells and stones in them.
std::vector<uint8_t> StandardColours();
