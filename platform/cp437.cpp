/*
 * Converts text between UTF-8 and CP437 one character at a time, with a Unicode code point as the
 * middle step. Codes below 128 equal their code points, so just the upper half needs a table,
 * indexed by code minus 128 one way and searched the other way. ValidUtf8 stands apart: the
 * converters do not call it, and Cp437 turns what it cannot map into a question mark instead of
 * failing. Display lookups differ from text conversion in the control codes and 127, which become
 * symbols.
 */
#include "platform/cp437.h"

#include <cstdint>

namespace {
// Code points of CP437 codes 128..255.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
// Code points of the control codes 1..31 as the display shows them.
constexpr char32_t kLow[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // The lead byte takes the bits above the low six: U+00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

unsigned char Cp437FromCodePoint(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  // A linear search gives the index back as a code: U+00E9 is at index 2, so the result is 130.
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == c) return static_cast<unsigned char>(128 + i);
  return 0;
}

// Control codes pass through unchanged, so a line feed stays a line feed in converted text.
char32_t CodePointFromCp437(unsigned char code) {
  if (code >= 128) return kHigh[code - 128];
  return code;
}

bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i++]);
    if (b < 0x80) continue;
    // 80h to BFh can only continue a sequence, so as a first byte it gets -1 and is refused.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // i is already past the lead byte, so this proves that all continuation bytes exist before the
    // loop reads them.
    if (extra < 0 || b > 0xF4 || i + extra > text.size()) return false;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i++]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each number of extra bytes; C0 80 decodes to 0, below 80h,
    // and is refused as overlong.
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  }
  return true;
}

std::string Cp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    char32_t c = b;
    int extra = 0;
    if (b >= 0xF0) {
      c = b & 0x07, extra = 3;
    } else if (b >= 0xE0) {
      c = b & 0x0F, extra = 2;
    } else if (b >= 0xC0) {
      c = b & 0x1F, extra = 1;
    }
    ++i;
    // The bound on i ends a sequence cut off by the end of the text, which still yields one output
    // byte.
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      c = (c << 6) | (static_cast<uint8_t>(utf8[i]) & 0x3F);
    const unsigned char code = Cp437FromCodePoint(c);
    // 0 means no match, so U+0000 also comes out as a question mark.
    out += static_cast<char>(code ? code : '?');
  }
  return out;
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  for (unsigned char code : cp437) AppendUtf8(out, CodePointFromCp437(code));
  return out;
}

// The glyph shown for a code on the text screen (control codes as symbols).
char32_t DisplayCodePointFromCp437(unsigned char code) {
  if (code < 32) return kLow[code];
  if (code == 127) return 0x2302;  // the house the PC shows for DEL
  return CodePointFromCp437(code);
}
