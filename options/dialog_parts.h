// Pieces shared by the option dialogs.
#pragma once
#include <cstdint>

// Horizontal lines in the window's background colour over the screen rectangle, corners
// inclusive: how a dialog wipes the value it shows before writing the new one.
void ClearScreenArea(int x1, int y1, int x2, int y2);
// The size keys of both playfield-size dialogs: the cursor keys change width and height by
// one within 10 to 25 (held at the ends), Home gives 10 x 10 and End 25 x 25.
void ApplyFieldSizeKey(uint8_t code, uint8_t& width, uint8_t& height);
// The two lines at the foot of the size dialogs, at the given window-relative heights.
void WriteSizeDialogHelp(int16_t helpY, int16_t separatorY, int16_t returnY);
