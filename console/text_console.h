// Text console toolkit: colour map, cursor, saved text screens, keyboard helpers.
#pragma once
#include <cstdint>

extern uint8_t ColorMap[16];

void InitTextConsole();
bool IsColorDisplay();
void CursorOn();
void CursorOff();
void ApplyCursorState();
// Waits for a key and consumes one key code; the cursor stays as the state says.
void WaitForKey();
// Reads keys until none is waiting.
void FlushKeyboard();
// One key code: a character, or an extended key as its scan code alone. NextKeyCode waits for
// it in the keyboard read itself; ReadKeyCode polls for a key first, as the dialogs do, so the
// clock runs on by the polls.
uint8_t NextKeyCode();
uint8_t ReadKeyCode();
void SaveTextScreen(int slot);     // 1..6
void RestoreTextScreen(int slot);  // 1..6
