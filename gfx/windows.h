// Framed windows with save-under slots 1..8.
#pragma once
#include <cstdint>
#include <string>

struct WindowRect {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

extern WindowRect CurrentWindow;

void SaveUnder(uint8_t slot, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void RestoreUnder(uint8_t slot);
void OpenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t slot);
// mode 1: centred on (middle + x, y1 + y); otherwise left at x1 + x with the baseline at
// y1 + y. The text is CP437.
void WindowText(int16_t x, int16_t y, uint8_t mode, int colour, const std::string& text,
                uint8_t size);
void WindowSeparator(uint16_t y);
