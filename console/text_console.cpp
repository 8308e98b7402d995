#include "console/text_console.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/text_page.h"

uint8_t ColorMap[16];

namespace {
uint8_t ScreenSlots[6][kTextPageBytes];
bool cursorHidden = false;
constexpr uint16_t kMonochromeBits = 0x0030;
// On a monochrome display the colours become grey or bright, so every text stays readable.
constexpr uint8_t kMonochromeMap[16] = {0, 7, 7, 7, 7, 7, 7, 15, 7, 15, 15, 15, 15, 15, 15, 15};

bool ValidSlot(int slot) {
  return slot >= 1 && slot <= 6;
}
}  // namespace

void InitTextConsole() {
  FlushKeyboard();
  cursorHidden = false;
  const bool colour = IsColorDisplay();
  for (int k = 0; k < 16; ++k) ColorMap[k] = colour ? static_cast<uint8_t>(k) : kMonochromeMap[k];
  // TextPage() is the one page the console shows, colour or monochrome.
}

bool IsColorDisplay() {
  return (EquipmentList() & kMonochromeBits) != kMonochromeBits;
}

void CursorOn() {
  SetCursorShape(5, 6);
  cursorHidden = false;
}

void CursorOff() {
  SetCursorShape(0x32, 0x32);
  cursorHidden = true;
}

void ApplyCursorState() {
  if (cursorHidden)
    CursorOff();
  else
    CursorOn();
}

void WaitForKey() {
  CursorOff();
  PollUntilKey();
  ReadKey();
  ApplyCursorState();
}

void FlushKeyboard() {
  while (KeyPressed()) ReadKey();
}

uint8_t NextKeyCode() {
  const uint8_t code = ReadKey();
  // An extended key arrives as 0 and its scan code; from here on the scan code stands alone
  // and shares its range with the characters (Up is the letter H).
  return code == 0 ? ReadKey() : code;
}

uint8_t ReadKeyCode() {
  PollUntilKey();
  return NextKeyCode();
}

void SaveTextScreen(int slot) {
  if (ValidSlot(slot)) std::memcpy(ScreenSlots[slot - 1], TextPage(), kTextPageBytes);
}

void RestoreTextScreen(int slot) {
  if (ValidSlot(slot)) std::memcpy(TextPage(), ScreenSlots[slot - 1], kTextPageBytes);
}
