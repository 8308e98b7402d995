/*
 * Turns the text sources into the byte layouts of the resource file and builds the standard
 * palette from constants. Stones, cells and logo go through ReadLines, which trims and numbers the
 * lines, and are then checked strictly; the manual is decoded byte by byte instead. Bad input ends
 * in a SourceError that names the path, with the line where one can be given. The functions share
 * no state and can be called in any order.
 */
#include "tools/resources/sources.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/resource_regions.h"

namespace {
constexpr int kStoneKinds = 14;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 7;

// Binary mode keeps the bytes as they are; carriage returns are removed later by Trim or
// ReadManual.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A line of a source, with its number for messages and without surrounding blanks or CR.
struct Line {
  int number;
  std::string text;
};

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

std::vector<Line> ReadLines(const std::string& path) {
  std::istringstream in(ReadWholeFile(path));
  std::vector<Line> lines;
  std::string text;
  // Blank and comment lines are kept here, so the numbers in messages agree with an editor's.
  for (int number = 1; std::getline(in, text); ++number) lines.push_back({number, Trim(text)});
  return lines;
}

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
  throw SourceError(path + ":" + std::to_string(line) + ": " + what);
}

// A comment line starts with "# "; rows of cells never hold a blank after their first '#'.
bool IsCommentOrBlank(const std::string& text) {
  // Expects trimmed text: a bare "# " has by then become "#", which is why that case is tested
  // separately. A row such as "#..#" is data.
  return text.empty() || text == "#" || text.rfind("# ", 0) == 0;
}

// A line of words may end in a comment after " #".
std::string WithoutComment(const std::string& text) {
  if (IsCommentOrBlank(text)) return "";
  // Without a " #" the search gives npos and substr keeps the whole line. "cell 3 ramp 23 # note"
  // becomes "cell 3 ramp 23".
  return Trim(text.substr(0, text.find(" #")));
}

// Low byte first, so 7 is stored as 07 00.
void PutWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
}  // namespace

// The source shows the four orientations side by side, but the result stores them one after
// another, 16 bytes each. A stone's four rows are therefore gathered first and appended together,
// giving 14 * 64 = 896 bytes.
std::vector<uint8_t> ReadStoneShapes(const std::string& path) {
  const std::vector<Line> lines = ReadLines(path);
  std::vector<uint8_t> shapes;
  size_t i = 0;
  for (int kind = 1; kind <= kStoneKinds; ++kind) {
    while (i < lines.size() && IsCommentOrBlank(lines[i].text)) ++i;
    if (i == lines.size())
      throw SourceError(path + ": stone " + std::to_string(kind) + " is missing (" +
                        std::to_string(kStoneKinds) + " are needed)");
    const std::string header = "stone " + std::to_string(kind);
    // The test for a colon keeps "stone 10" from passing as stone 1. A header without a name is
    // accepted.
    if (lines[i].text.rfind(header, 0) != 0 ||
        (lines[i].text.size() > header.size() && lines[i].text[header.size()] != ':'))
      Fail(path, lines[i].number, "expected \"" + header + ": name\"");
    const int headerLine = lines[i].number;
    ++i;
    uint8_t orientations[4][16];
    for (int row = 0; row < 4; ++row, ++i) {
      // The four rows must follow directly; comments are not skipped between them. At the end of
      // the file there is no current line to report, so the header's number is used.
      if (i == lines.size() || lines[i].text.empty())
        Fail(path, i < lines.size() ? lines[i].number : headerLine,
             "stone " + std::to_string(kind) + " needs four rows of four orientations");
      std::istringstream words(lines[i].text);
      std::string word;
      int o = 0;
      for (; words >> word; ++o) {
        // Testing for a fifth group first keeps the writes below inside orientations.
        if (o == 4 || word.size() != 4 || word.find_first_not_of("#.") != std::string::npos)
          Fail(path, lines[i].number,
               "a row must be four groups of four '#' or '.', one for each orientation");
        // A filled square is 0 and an empty one 1, the reverse of what one might expect.
        for (int column = 0; column < 4; ++column)
          orientations[o][row * 4 + column] = word[column] == '#' ? 0 : 1;
      }
      if (o != 4)
        Fail(path, lines[i].number,
             "a row must be four groups of four '#' or '.', one for each orientation");
    }
    for (int o = 0; o < 4; ++o) {
      bool hasCell = false;
      for (uint8_t b : orientations[o]) hasCell |= b == 0;
      if (!hasCell)
        Fail(path, headerLine,
             "stone " + std::to_string(kind) + ": orientation " + std::to_string(o + 1) +
                 " has no cell (a falling stone needs at least one in every orientation)");
      shapes.insert(shapes.end(), orientations[o], orientations[o] + 16);
    }
  }
  for (; i < lines.size(); ++i)
    if (!IsCommentOrBlank(lines[i].text))
      Fail(path, lines[i].number, "unexpected text after stone 14");
  return shapes;
}

// The pattern and the cell lines may come in any order, since the images are put together after
// the last line is read. The one pattern serves all seven cells, each shifted to its own ramp.
std::vector<uint8_t> ReadCellImages(const std::string& path) {
  const std::vector<Line> lines = ReadLines(path);
  std::vector<std::string> pattern;
  // Zero means not yet given; it cannot clash with a real ramp, which starts at 15 or later.
  int ramps[kCellImageCount] = {};
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string text = WithoutComment(lines[i].text);
    if (text.empty()) continue;
    if (text == "pattern") {
      if (!pattern.empty()) Fail(path, lines[i].number, "a second pattern");
      for (int row = 0; row < kCellHeight; ++row) {
        // This moves the outer loop's index as well, so the rows are not read again as commands.
        // They are taken without removing comments, and a trailing comment makes a row too long.
        if (++i == lines.size()) Fail(path, lines.back().number, "the pattern needs 7 rows");
        const std::string& r = lines[i].text;
        if (r.size() != kCellWidth || r.find_first_not_of("0123") != std::string::npos)
          Fail(path, lines[i].number, "a pattern row is 8 shades 0 to 3");
        pattern.push_back(r);
      }
      continue;
    }
    int cell = 0, first = 0;
    char extra = 0;
    // The last %c catches leftover text: "cell 3 ramp 23 x" converts three items and is refused.
    if (std::sscanf(text.c_str(), "cell %d ramp %d %c", &cell, &first, &extra) != 2)
      Fail(path, lines[i].number, "expected \"pattern\" or \"cell N ramp FIRST\"");
    if (cell < 1 || cell > static_cast<int>(kCellImageCount))
      Fail(path, lines[i].number, "cell numbers are 1 to 7");
    if (ramps[cell - 1] != 0)
      Fail(path, lines[i].number, "cell " + std::to_string(cell) + " again");
    // Seven ramps of four shades fill entries 15 to 42, so a start at 39 still has room for shade
    // 3.
    if (first < 15 || first > 39 || (first - 15) % 4 != 0)
      Fail(path, lines[i].number,
           "a ramp starts at 15, 19, 23, 27, 31, 35 or 39 (the standard colour ramps)");
    ramps[cell - 1] = first;
  }
  if (pattern.empty()) throw SourceError(path + ": no pattern");
  std::vector<uint8_t> images;
  for (unsigned cell = 0; cell < kCellImageCount; ++cell) {
    if (ramps[cell] == 0)
      throw SourceError(path + ": cell " + std::to_string(cell + 1) + " has no ramp");
    // The sizes are stored less one, as 7 and 6. With 56 pixels and the closing zero word an image
    // takes 62 bytes. Shade 2 on ramp 23 becomes pixel 25.
    PutWord(images, kCellWidth - 1);
    PutWord(images, kCellHeight - 1);
    for (const std::string& row : pattern)
      for (char shade : row) images.push_back(static_cast<uint8_t>(ramps[cell] + (shade - '0')));
    PutWord(images, 0);
  }
  return images;
}

std::vector<uint8_t> ReadLogo(const std::string& path) {
  std::vector<uint8_t> logo;
  int rows = 0;
  for (const Line& line : ReadLines(path)) {
    if (IsCommentOrBlank(line.text)) continue;
    if (line.text.size() != kLogoColumns || line.text.find_first_not_of("#.") != std::string::npos)
      Fail(path, line.number, "a logo row is 209 '#' or '.'");
    if (++rows > static_cast<int>(kLogoRows)) Fail(path, line.number, "more than 29 logo rows");
    // The value 2 is the one LogoPreview looks for when it draws.
    for (char c : line.text) logo.push_back(c == '#' ? 2 : 0);
  }
  if (rows != static_cast<int>(kLogoRows))
    throw SourceError(path + ": the logo has " + std::to_string(rows) + " rows, 29 are needed");
  return logo;
}

std::vector<uint8_t> ReadManual(const std::string& path) {
  std::string utf8;
  {
    // A manual that cannot be opened is no error: the text stays empty and the result is all
    // blanks.
    std::ifstream probe(path, std::ios::binary);
    if (probe) utf8 = ReadWholeFile(path);
  }
  std::vector<uint8_t> text;
  int line = 1;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    // The lead byte gives the length and the top bits; each following byte adds six more. E2 94 80
    // starts with 2, becomes 94 hex and ends as U+2500.
    char32_t c = b;
    int length = 1;
    if (b >= 0xF0)
      c = b & 0x07, length = 4;
    else if (b >= 0xE0)
      c = b & 0x0F, length = 3;
    else if (b >= 0xC0)
      c = b & 0x1F, length = 2;
    else if (b >= 0x80)
      Fail(path, line, "not UTF-8");
    // Checked before the loop, so a sequence cut off at the end of the file is not read past it.
    if (i + length > utf8.size()) Fail(path, line, "not UTF-8");
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) Fail(path, line, "not UTF-8");
      c = c << 6 | (next & 0x3F);
    }
    i += length;
    // An accepted mark adds nothing to text; once text has content, the same character goes on to
    // the code page lookup.
    if (c == 0xFEFF && text.empty()) continue;  // a byte order mark
    if (c == '\r') continue;                    // line ends are made CR LF below
    if (c == '\n') {
      text.push_back('\r');
      text.push_back('\n');
      ++line;
      continue;
    }
    if (c < 0x20 && c != '\t') Fail(path, line, "a control character");
    // A zero from the lookup counts as having no code, so the character is reported instead of
    // stored.
    const unsigned char code = Cp437FromCodePoint(c);
    if (code == 0 || c == 0x7F)
      Fail(
          path, line, "a character that code page 437 does not have (U+" + [&] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
            return std::string(hex);
          }() + ")");
    text.push_back(code);
  }
  // The limit applies to the converted text, where a line end costs two bytes and an accented
  // letter one.
  if (text.size() > kDocumentationBytes)
    throw SourceError(path + ": the manual is " + std::to_string(text.size()) +
                      " bytes in code page 437 with CR LF, " +
                      std::to_string(text.size() - kDocumentationBytes) + " more than the " +
                      std::to_string(kDocumentationBytes) + " of its region");
  // The padding gives the exact length that Place demands.
  text.resize(kDocumentationBytes, ' ');
  return text;
}

std::vector<uint8_t> StandardColours() {
  std::vector<uint8_t> palette(768, 0);
  // The first number is the palette entry, the other three its colour. Entries set neither here
  // nor by the ramps, such as 0, 10 and 11, stay black.
  const uint8_t fixed[][4] = {{1, 15, 20, 20}, {2, 35, 35, 35}, {3, 25, 25, 25}, {4, 40, 10, 10},
                              {5, 10, 40, 10}, {6, 10, 10, 30}, {7, 20, 40, 40}, {8, 20, 50, 10},
                              {9, 40, 10, 40}, {12, 0, 55, 0},  {13, 15, 0, 0},  {14, 45, 0, 0}};
  for (const auto& e : fixed)
    for (int k = 0; k < 3; ++k) palette[e[0] * 3 + k] = e[k + 1];
  // Each row switches the three channels on or off; the shades run through 45, 50, 55 and 60,
  // within the 6-bit range. Ramp 2 at shade 1 sets entry 24 to 50, 0, 50.
  const uint8_t ramps[7][3] = {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 0},
                               {0, 1, 1}, {1, 1, 1}, {0, 0, 1}};
  for (int r = 0; r < 7; ++r)
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 3; ++c) palette[(15 + 4 * r + k) * 3 + c] = ramps[r][c] * (45 + 5 * k);
  return palette;
}
