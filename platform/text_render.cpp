/*
 * Turns the text page's character and attribute bytes into colour numbers, one byte per pixel, in
 * the caller's 640 x 400 buffer. RenderTextPage writes every pixel, so RenderTextCursor must run
 * after it or the cursor is painted over.
 */
#include "platform/text_render.h"

#include "console_glyphs.inc"
#include "platform/text_page.h"

const uint8_t kTextColoursRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

void RenderTextPage(const uint8_t* page, bool blinkOn, uint8_t* pixels) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t* cell = page + (row * kTextColumns + column) * 2;
      const uint8_t attribute = cell[1];
      // Attribute 0x1E gives foreground 14 on background 1.
      const uint8_t foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
      // Bit 7 blinks the character, as the VGA does with blinking enabled.
      const bool hidden = (attribute & 0x80) && !blinkOn;
      const unsigned char* glyph = kConsoleGlyphs[cell[0]];
      for (int y = 0; y < 16; ++y) {
        uint8_t* out = pixels + (row * 16 + y) * kTextPixelWidth + column * 8;
        const uint8_t bits = hidden ? 0 : glyph[y];
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
}

void RenderTextCursor(const uint8_t* page, int column, int row, int start, int end,
                      uint8_t* pixels) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  const uint8_t colour = page[((row - 1) * kTextColumns + column - 1) * 2 + 1] & 0x0F;
  if (start & 0x20) return;  // switched off
  // The video BIOS scales shapes of the 8-line cells to the 16-line cell of the VGA.
  if (end < 8 && start < 8) {
    // start is worked out first because it needs the unscaled end. The two-line shape 6, 7 becomes
    // 14, 15 and stays two lines thick, while 0, 7 becomes 1, 15.
    start = end == start + 1 ? (end + 1) * 2 - 2 : (start + 1) * 2 - 1;
    end = (end + 1) * 2 - 1;
  }
  if (start > 15 || start > end) return;
  if (end > 15) end = 15;
  for (int y = start; y <= end; ++y)
    for (int x = 0; x < 8; ++x)
      pixels[((row - 1) * 16 + y) * kTextPixelWidth + (column - 1) * 8 + x] = colour;
}
