#include "gfx/windows.h"

WindowRect CurrentWindow;

void SaveUnder(uint8_t, int16_t, int16_t, int16_t, int16_t) {}
void RestoreUnder(uint8_t) {}
void OpenWindow(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void WindowText(int16_t, int16_t, uint8_t, int, const std::string&, uint8_t) {}
void WindowSeparator(uint16_t) {}
