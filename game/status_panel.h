// The status panel beside the playfield (window slot 2).
#pragma once
#include <cstdint>

// Opens nothing: draws the title, the labels, the five numbers and the separator into the
// panel window that is open.
void DrawStatusPanel();
// Redraws score, highscore, level, lines and stones.
void DrawPanelNumbers();
// Seven-segment number of the panel: the last `digits` decimal digits of value, blanks in
// front; digit i (from 1) has its left edge at x0 + 8 * i.
void DrawNumber(int32_t value, uint8_t digits, uint8_t x0, uint8_t y);
// segments: top, upper left, upper right, middle, lower left, lower right, bottom. Every
// segment is drawn, lit or unlit.
void DrawDigit(const bool segments[7], uint8_t x, uint8_t y);
