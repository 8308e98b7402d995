// The small stroked font, held in the program. Size 4 draws one design unit as one pixel;
// size s scales by s / 4. Texts are code page 437 bytes.
#pragma once
#include <string_view>

// Advance of the text in pixels at the size.
int StrokedTextWidth(std::string_view text, int size);
// Height in pixels of the font's capital letters at the size (what centring uses).
int StrokedTextHeight(int size);
// Draws the text with putpixel() in the colour. horiz: 0 left, 1 centre, 2 right;
// vert: 0 bottom (the baseline lies on y), 1 centre, 2 top.
void DrawStrokedText(int x, int y, std::string_view text, int size, int horiz, int vert,
                     int colour);
