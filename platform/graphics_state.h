// Inside the graphics kernel: what the mode switch needs of the screen memory.
#pragma once
#include <cstdint>

void ClearScreenMemory();
// Sets all registers without counting a whole-table load (the mode set's default palette).
void SetRegistersQuietly(const uint8_t table[768]);
void SetDrawColourDefault(int colour);
// A line in the given colour, clipped pixel by pixel, the drawing colour left as it is: line()
// and the stroked font's strokes share it.
void DrawLineInColour(int x1, int y1, int x2, int y2, uint8_t colour);
void ResetGraphicsMemoryForTests();
// Marks the display as changed (the text page, the mode).
void TouchDisplay();
// The default colour registers of the 256-colour mode, as the video BIOS loads them.
void DefaultVgaPalette(uint8_t table[768]);
