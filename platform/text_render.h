// Drawing the text page as pixels: 80 x 25 cells of 8 x 16 Unifont glyphs in the 16 text
// colours. Used by the text-mode screenshot and the window.
#pragma once
#include <cstdint>

constexpr int kTextPixelWidth = 640;
constexpr int kTextPixelHeight = 400;

// The 16 colours of the VGA text mode, 8 bits a component.
extern const uint8_t kTextColoursRgb[16][3];

// Writes 640 x 400 colour numbers 0..15. blinkOn: whether blinking characters show now.
void RenderTextPage(const uint8_t* page, bool blinkOn, uint8_t* pixels);
// Draws the cursor block over scan lines start..end of the cell (column, row from 1).
void RenderTextCursor(const uint8_t* page, int column, int row, int start, int end,
                      uint8_t* pixels);
