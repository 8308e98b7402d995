#include "console/text_console.h"

uint8_t ColorMap[16];

void InitTextConsole() {}
bool IsColorDisplay() { return true; }
void CursorOn() {}
void CursorOff() {}
void ApplyCursorState() {}
void WaitForKey() {}
void FlushKeyboard() {}
void SaveTextScreen(int) {}
void RestoreTextScreen(int) {}
