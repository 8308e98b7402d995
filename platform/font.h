// The small stroked font, held in the program. Size 4 draws one design unit as one pixel;
// size s scales by s / 4. Texts are code page 437 bytes.
//
// Glyphs cover the printable ASCII codes 32 to 126 and the letters ä ö ü Ä Ö Ü ß «. Any other
// code draws nothing and advances like a blank.
//
// Metrics, in design units (pixels at size 4): capitals stand on the baseline and are 7 rows
// high, small letters 5 rows with ascenders as high as the capitals and descenders of 2 rows;
// the dots of Ä Ö Ü lie one row above the capitals. Advances are 3 (i and narrow signs),
// 4 (f l I and brackets), 5 (j k t r F, blank and some signs), 6 (most letters and all digits), 7
// («); ink always ends at least one blank column before the advance.
//
// Scaling: a design coordinate u becomes floor((u * s + 2) / 4) pixels from the glyph's
// origin, so every glyph looks the same wherever it is drawn and a redraw over itself covers
// exactly the same pixels. Strokes are 1-pixel lines; dots are squares of s / 4 pixels (at
// least 1). Each glyph's origin is the text's left edge plus the scaled advances before it.
//
// Called by the graphics kernel's outtextxy, textwidth and textheight.
#pragma once
#include <string_view>

// Advance of the text in pixels at the size: the sum of the glyphs' scaled advances.
int StrokedTextWidth(std::string_view text, int size);
// Height in pixels of the font's capital letters at the size (what centring uses), from the
// baseline row up: 7 at size 4, 9 at 5, 10 at 6, 13 at 8, 16 at 10.
int StrokedTextHeight(int size);
// Draws the text with putpixel() in the colour; putpixel clips at the screen's edges.
// With w = StrokedTextWidth and h = StrokedTextHeight:
// horiz: 0 left (the first glyph's origin is x), 1 centre (left edge x - (w - 1) / 2, so x is
//   the middle column of the w advance columns, the extra one of an even w lying to the
//   right), 2 right (left edge x - w + 1: the advance ends on column x).
// vert: 0 bottom (the baseline, the lowest row of the capitals, lies on y), 1 centre (the
//   baseline on y + h / 2: the capitals are centred on y, the extra row of an even h lying
//   below y), 2 top (the capitals' top row lies on y).
// At size 4, text centred on y keeps all its ink, umlauts and descenders included, within
// the rows y - 4 to y + 6, the menus' 11-row highlight bar. Sizes below 1 count as 1,
// above 64 as 64.
void DrawStrokedText(int x, int y, std::string_view text, int size, int horiz, int vert,
                     int colour);
