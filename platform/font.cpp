// The small stroked font. Every glyph is a handful of strokes on a unit grid: x to the right
// from the glyph's left edge, y upwards from the baseline. Capitals stand from 0 to 6, small
// letters from 0 to 4 with ascenders to 6 and descenders to -2; the dots of Ä, Ö and Ü sit on
// 7 above a body shortened to 5, so that every text line of the menus keeps inside its
// 11-row highlight bar. Ink always ends at least one unit before the glyph's advance.
//
// The table is written as text ("x,y x,y ..." polylines, "|" between them; a polyline of
// one point is a dot) and turned into segments while compiling, so drawing only walks a
// flat array.
#include "platform/font.h"

#include <array>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace {

struct GlyphSource {
  unsigned char code;
  int8_t advance;  // units at size 4
  const char* strokes;
};

// Advances 3, 4, 5 and 6 become 4, 5, 6 and 8 pixels at size 5, the steps of the intro's
// caption spacing; letters that it spaces narrowly are drawn narrow here.
constexpr GlyphSource kGlyphSources[] = {
    {' ', 5, ""},
    {'!', 3, "1,6 1,2|1,0"},
    {'"', 4, "0,6 0,5|2,6 2,5"},
    {'#', 6, "1,1 1,5|3,1 3,5|0,2 4,2|0,4 4,4"},
    {'$', 6, "4,5 1,5 0,4 1,3 3,3 4,2 3,1 0,1|2,6 2,0"},
    {'%', 6, "0,0 4,6|0,6 1,6 1,5 0,5 0,6|3,1 4,1 4,0 3,0 3,1"},
    {'&', 6, "4,0 1,3 1,5 2,6 3,5 0,2 0,1 1,0 2,0 4,2"},
    {'\'', 3, "1,6 1,4"},
    {'(', 4, "2,7 1,6 0,4 0,2 1,0 2,-1"},
    {')', 4, "0,7 1,6 2,4 2,2 1,0 0,-1"},
    {'*', 6, "2,1 2,5|0,2 4,4|0,4 4,2"},
    {'+', 6, "2,1 2,5|0,3 4,3"},
    {',', 3, "1,0 1,-1 0,-2"},
    {'-', 5, "0,3 3,3"},
    {'.', 3, "1,0"},
    {'/', 6, "0,0 4,6"},
    {'0', 6, "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|1,1 3,5"},
    {'1', 6, "1,5 2,6 2,0|1,0 3,0"},
    {'2', 6, "0,5 1,6 3,6 4,5 4,4 0,0 4,0"},
    {'3', 6, "0,5 1,6 3,6 4,5 4,4 3,3 1,3|3,3 4,2 4,1 3,0 1,0 0,1"},
    {'4', 6, "3,0 3,6 0,3 0,2 4,2"},
    {'5', 6, "4,6 0,6 0,4 3,4 4,3 4,1 3,0 1,0 0,1"},
    {'6', 6, "3,6 2,6 0,4 0,1 1,0 3,0 4,1 4,2 3,3 0,3"},
    {'7', 6, "0,6 4,6 4,5 1,2 1,0"},
    {'8', 6, "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3"},
    {'9', 6, "1,0 2,0 4,2 4,5 3,6 1,6 0,5 0,4 1,3 4,3"},
    {':', 3, "1,0|1,3"},
    {';', 3, "1,3|1,0 1,-1 0,-2"},
    {'<', 5, "3,6 0,3 3,0"},
    {'=', 6, "0,2 4,2|0,4 4,4"},
    {'>', 5, "0,6 3,3 0,0"},
    {'?', 6, "0,5 1,6 3,6 4,5 4,4 2,2 2,1|2,0"},
    {'@', 6, "4,0 1,0 0,1 0,5 1,6 3,6 4,5 4,2 2,2 2,4 3,4"},
    {'A', 6, "0,0 0,4 2,6 4,4 4,0|0,2 4,2"},
    {'B', 6, "0,0 0,6 3,6 4,5 4,4 3,3 0,3|3,3 4,2 4,1 3,0 0,0"},
    {'C', 6, "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1"},
    {'D', 6, "0,0 0,6 3,6 4,5 4,1 3,0 0,0"},
    {'E', 6, "4,6 0,6 0,0 4,0|0,3 3,3"},
    {'F', 5, "3,6 0,6 0,0|0,3 2,3"},
    {'G', 6, "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3"},
    {'H', 6, "0,0 0,6|4,0 4,6|0,3 4,3"},
    {'I', 4, "0,6 2,6|1,6 1,0|0,0 2,0"},
    {'J', 6, "1,6 4,6 4,1 3,0 1,0 0,1"},
    {'K', 6, "0,0 0,6|4,6 1,3 4,0"},
    {'L', 6, "0,6 0,0 4,0"},
    {'M', 6, "0,0 0,6 2,4 4,6 4,0"},
    {'N', 6, "0,0 0,6|0,5 4,1|4,0 4,6"},
    {'O', 6, "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0"},
    {'P', 6, "0,0 0,6 3,6 4,5 4,4 3,3 0,3"},
    {'Q', 6, "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0|2,2 4,0"},
    {'R', 6, "0,0 0,6 3,6 4,5 4,4 3,3 0,3|2,3 4,1 4,0"},
    {'S', 6, "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1"},
    {'T', 6, "0,6 4,6|2,6 2,0"},
    {'U', 6, "0,6 0,1 1,0 3,0 4,1 4,6"},
    {'V', 6, "0,6 0,2 2,0 4,2 4,6"},
    {'W', 6, "0,6 0,0 2,2 4,0 4,6"},
    {'X', 6, "0,6 0,5 2,3 4,5 4,6|0,0 0,1 2,3 4,1 4,0"},
    {'Y', 6, "0,6 0,5 2,3 4,5 4,6|2,3 2,0"},
    {'Z', 6, "0,6 4,6 4,5 0,1 0,0 4,0"},
    {'[', 4, "2,6 0,6 0,-1 2,-1"},
    {'\\', 6, "0,6 4,0"},
    {']', 4, "0,6 2,6 2,-1 0,-1"},
    {'^', 6, "0,4 2,6 4,4"},
    {'_', 6, "0,-1 4,-1"},
    {'`', 3, "0,6 1,5"},
    {'a', 6, "0,4 3,4 4,3 4,0|4,2 1,2 0,1 1,0 4,0"},
    {'b', 6, "0,6 0,0 3,0 4,1 4,3 3,4 1,4 0,3"},
    {'c', 6, "4,3 3,4 1,4 0,3 0,1 1,0 3,0 4,1"},
    {'d', 6, "4,6 4,0 1,0 0,1 0,3 1,4 3,4 4,3"},
    {'e', 6, "0,2 4,2 4,3 3,4 1,4 0,3 0,1 1,0 4,0"},
    {'f', 4, "2,6 1,5 1,0|0,4 2,4"},
    {'g', 6, "4,2 3,1 1,1 0,2 0,3 1,4 4,4 4,-1 3,-2 1,-2 0,-1"},
    {'h', 6, "0,6 0,0|0,3 1,4 3,4 4,3 4,0"},
    {'i', 3, "1,4 1,0|1,6"},
    {'j', 5, "2,4 2,-1 1,-2 0,-2|2,6"},
    {'k', 5, "0,6 0,0|3,4 1,2 3,0"},
    {'l', 4, "0,6 1,6 1,1 2,0"},
    {'m', 6, "0,4 0,0|0,3 1,4 2,3 2,0|2,3 3,4 4,3 4,0"},
    {'n', 6, "0,4 0,0|0,3 1,4 3,4 4,3 4,0"},
    {'o', 6, "1,0 0,1 0,3 1,4 3,4 4,3 4,1 3,0 1,0"},
    {'p', 6, "0,4 0,-2|0,3 1,4 3,4 4,3 4,1 3,0 0,0"},
    {'q', 6, "4,4 4,-2|4,3 3,4 1,4 0,3 0,1 1,0 4,0"},
    {'r', 5, "0,4 0,0|0,3 1,4 3,4"},
    {'s', 6, "4,4 1,4 0,3 1,2 3,2 4,1 3,0 0,0"},
    {'t', 5, "1,6 1,1 2,0 3,0|0,4 2,4"},
    {'u', 6, "0,4 0,1 1,0 3,0 4,1|4,4 4,0"},
    {'v', 6, "0,4 0,2 2,0 4,2 4,4"},
    {'w', 6, "0,4 0,1 1,0 2,1 3,0 4,1 4,4|2,1 2,3"},
    {'x', 6, "0,4 4,0|0,0 4,4"},
    {'y', 6, "0,4 0,1 1,0 4,0|4,4 4,-1 3,-2 1,-2"},
    {'z', 6, "0,4 4,4 0,0 4,0"},
    {'{', 4, "2,7 1,6 1,4 0,3 1,2 1,0 2,-1"},
    {'|', 3, "1,7 1,-2"},
    {'}', 4, "0,7 1,6 1,4 2,3 1,2 1,0 0,-1"},
    {'~', 6, "0,3 1,4 3,2 4,3"},
    // Code page 437 letters of the German texts.
    {0x84, 6, "0,4 3,4 4,3 4,0|4,2 1,2 0,1 1,0 4,0|1,6|3,6"},  // ä
    {0x94, 6, "1,0 0,1 0,3 1,4 3,4 4,3 4,1 3,0 1,0|1,6|3,6"},  // ö
    {0x81, 6, "0,4 0,1 1,0 3,0 4,1|4,4 4,0|1,6|3,6"},          // ü
    {0x8E, 6, "0,0 0,3 2,5 4,3 4,0|0,2 4,2|1,7|3,7"},          // Ä
    {0x99, 6, "1,0 0,1 0,4 1,5 3,5 4,4 4,1 3,0 1,0|1,7|3,7"},  // Ö
    {0x9A, 6, "0,5 0,1 1,0 3,0 4,1 4,5|1,7|3,7"},              // Ü
    {0xE1, 6, "0,0 0,5 1,6 2,6 3,5 2,4 3,3 4,2 4,1 3,0 2,0"},  // ß
    {0xAE, 7, "2,4 0,2 2,0|5,4 3,2 5,0"},                      // «
};

// Codes without a glyph draw nothing and advance like a blank.
constexpr int8_t kBlankAdvance = 5;

// A stroke from (x1, y1) to (x2, y2); a dot when x2 holds kDot.
struct Segment {
  int8_t x1, y1, x2, y2;
};
constexpr int8_t kDot = INT8_MIN;

// Walks the polylines of a stroke text, handing every segment (or dot) to the visitor.
template <typename Visit>
constexpr void ForEachSegment(const char* text, Visit visit) {
  const char* p = text;
  while (*p) {
    int count = 0;
    int px = 0, py = 0;
    while (*p && *p != '|') {
      int coords[2] = {0, 0};
      for (int& value : coords) {
        const bool negative = *p == '-';
        if (negative) ++p;
        int v = 0;
        while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
        value = negative ? -v : v;
        if (*p == ',' || *p == ' ') ++p;
      }
      if (count > 0) visit(Segment{int8_t(px), int8_t(py), int8_t(coords[0]), int8_t(coords[1])});
      px = coords[0], py = coords[1];
      ++count;
    }
    if (count == 1) visit(Segment{int8_t(px), int8_t(py), kDot, 0});
    if (*p == '|') ++p;
  }
}

constexpr int CountSegments() {
  int total = 0;
  for (const GlyphSource& glyph : kGlyphSources)
    ForEachSegment(glyph.strokes, [&](Segment) { ++total; });
  return total;
}

struct FontTable {
  std::array<Segment, CountSegments()> segments{};
  std::array<uint16_t, 257> first{};  // the segments of code c are first[c] .. first[c + 1] - 1
  std::array<int8_t, 256> advance{};
};

constexpr FontTable BuildFont() {
  FontTable font;
  const GlyphSource* byCode[256] = {};
  for (const GlyphSource& glyph : kGlyphSources) {
    if (byCode[glyph.code]) throw "two glyphs for one code";
    byCode[glyph.code] = &glyph;
  }
  int next = 0;
  for (int code = 0; code < 256; ++code) {
    font.first[code] = static_cast<uint16_t>(next);
    font.advance[code] = byCode[code] ? byCode[code]->advance : kBlankAdvance;
    if (!byCode[code]) continue;
    ForEachSegment(byCode[code]->strokes, [&](Segment s) {
      // Ink stays left of the last unit of the advance and inside the rows the bars allow.
      const int right = s.x2 == kDot ? s.x1 : (s.x1 > s.x2 ? s.x1 : s.x2);
      if (s.x1 < 0 || right > font.advance[code] - 2) throw "ink beyond the advance";
      if (s.y1 < -2 || s.y1 > 7 || (s.x2 != kDot && (s.y2 < -2 || s.y2 > 7)))
        throw "ink outside the line";
      font.segments[next++] = s;
    });
  }
  font.first[256] = static_cast<uint16_t>(next);
  return font;
}

constexpr FontTable kFont = BuildFont();

// Height of the capitals in design units above the baseline row.
constexpr int kCapTop = 6;

// A design coordinate at the size, rounded half up. The same unit always lands on the same
// pixel offset from the glyph's origin, so a glyph redrawn at its place covers exactly the
// pixels it covered before.
inline int Scale(int units, int size) {
  return (units * size + 2) >> 2;
}

// Sizes beyond any the program uses are held where the arithmetic stays small.
inline int Size(int size) {
  return size < 1 ? 1 : size > 64 ? 64 : size;
}

}  // namespace

int StrokedTextWidth(std::string_view text, int size) {
  size = Size(size);
  int width = 0;
  for (const char c : text) width += Scale(kFont.advance[static_cast<unsigned char>(c)], size);
  return width;
}

int StrokedTextHeight(int size) {
  return Scale(kCapTop, Size(size)) + 1;
}

void DrawStrokedText(int x, int y, std::string_view text, int size, int horiz, int vert,
                     int colour) {
  size = Size(size);
  const int width = StrokedTextWidth(text, size);
  const int height = StrokedTextHeight(size);
  int left = x;
  if (horiz == 1) left = x - (width - 1) / 2;
  if (horiz == 2) left = x - width + 1;
  int baseline = y;
  if (vert == 1) baseline = y + height / 2;
  if (vert == 2) baseline = y + height - 1;
  // Nothing of the text can reach the screen: ink lies within the rows 2 units below the
  // baseline to 7 above it (8 with the dot square of the largest sizes).
  if (baseline + Scale(2, size) < 0 || baseline - Scale(8, size) >= kScreenHeight) return;

  const int dotSide = size / 4 > 1 ? size / 4 : 1;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    const int advance = Scale(kFont.advance[code], size);
    if (left >= kScreenWidth) return;
    if (left + advance > 0) {
      for (int i = kFont.first[code]; i < kFont.first[code + 1]; ++i) {
        const Segment& s = kFont.segments[i];
        const int x1 = left + Scale(s.x1, size), y1 = baseline - Scale(s.y1, size);
        if (s.x2 == kDot) {
          // A dot grows with the size like a stroke's length does not: at the large sizes a
          // single pixel would vanish beside the letters.
          for (int dy = 0; dy < dotSide; ++dy)
            for (int dx = 0; dx < dotSide; ++dx) putpixel(x1 + dx, y1 - dy, colour);
        } else {
          DrawLineInColour(x1, y1, left + Scale(s.x2, size), baseline - Scale(s.y2, size),
                           static_cast<uint8_t>(colour));
        }
      }
    }
    left += advance;
  }
}
