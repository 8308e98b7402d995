// Reads the panel's seven-segment numbers back from a screen, segment by segment.
#pragma once
#include <cstdint>
#include <string>

// The pixels of segment s (top, upper left, upper right, middle, lower left, lower right,
// bottom) of the digit cell at (x, y), as the panel's digits are drawn.
inline void SegmentPixel(int s, int k, int x, int y, int& px, int& py) {
  switch (s) {
    case 0:
      px = x + 1 + k, py = y;
      break;
    case 1:
      px = x, py = y + 1 + k;
      break;
    case 2:
      px = x + 5, py = y + 1 + k;
      break;
    case 3:
      px = x + 1 + k, py = y + 5;
      break;
    case 4:
      px = x, py = y + 6 + k;
      break;
    case 5:
      px = x + 5, py = y + 6 + k;
      break;
    default:
      px = x + 1 + k, py = y + 10;
      break;
  }
}

// One character: a digit, ' ' for all segments unlit, '?' for anything else (a segment not
// wholly in colour 14 or 13, or a pattern that is no digit).
inline char ReadDigit(const uint8_t* screen, int x, int y) {
  static const char* const kPatterns[10] = {"1110111", "0010010", "1011101", "1011011", "0111010",
                                            "1101011", "0101111", "1010010", "1111111", "1111011"};
  std::string lit;
  for (int s = 0; s < 7; ++s) {
    int on = 0, off = 0;
    for (int k = 0; k < 4; ++k) {
      int px, py;
      SegmentPixel(s, k, x, y, px, py);
      const uint8_t colour = screen[py * 320 + px];
      on += colour == 14, off += colour == 13;
    }
    if (on != 4 && off != 4) return '?';
    lit += on == 4 ? '1' : '0';
  }
  if (lit == "0000000") return ' ';
  for (int d = 0; d < 10; ++d)
    if (lit == kPatterns[d]) return static_cast<char>('0' + d);
  return '?';
}

// A number of the given digits with its first digit at x0 + 8.
inline std::string ReadNumber(const uint8_t* screen, int digits, int x0, int y) {
  std::string text;
  for (int i = 1; i <= digits; ++i) text += ReadDigit(screen, x0 + 8 * i, y);
  return text;
}
