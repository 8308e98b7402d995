// Inside the graphics kernel: what the mode switch needs of the screen memory.
#pragma once
#include <cstdint>

void ClearScreenMemory();
// Sets all registers without counting a whole-table load (the mode set's default palette).
void SetRegistersQuietly(const uint8_t table[768]);
void SetDrawColourDefault(int colour);
void ResetGraphicsMemoryForTests();
// Marks the display as changed (the text page, the mode).
void TouchDisplay();
// The default colour registers of the 256-colour mode, as the video BIOS loads them.
void DefaultVgaPalette(uint8_t table[768]);
