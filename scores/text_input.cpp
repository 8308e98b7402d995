// The one free-text input of the program: a name or a comment for a new highscore.
#include "scores/text_input.h"

#include <string>

#include "console/text_console.h"
#include "gfx/windows.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t kInputSlot = 8;
constexpr int kBackground = 1;
constexpr int kFieldColour = 25;

// Letters, digits, blank, hyphen, full stop and the German umlauts; ß is not among them.
bool Accepted(uint8_t code) {
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
    return true;
  for (const uint8_t other : {8, 32, 45, 46, 129, 132, 142, 148, 153, 154})
    if (code == other) return true;
  return false;
}

void WriteField(int16_t fieldX, const std::string& text) {
  WindowText(fieldX, 40, 0, kFieldColour, text + Cp437("«"), 4);
}

void ClearField(int16_t fieldX, int16_t width) {
  setcolor(kBackground);
  const WindowRect& window = CurrentWindow;
  for (int y = 31; y <= 42; ++y)
    line(window.x1 + fieldX - 5, window.y1 + y, window.x1 + width - 5, window.y1 + y);
}

}  // namespace

std::string InputText(int16_t left, int16_t top, int16_t width, const std::string& title,
                      const std::string& label, int16_t fieldX, uint8_t maxLength) {
  FlushKeyboard();
  OpenWindow(left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + 88),
             kInputSlot);
  WindowText(0, 8, 1, 7, title, 5);
  WindowSeparator(20);
  WindowText(10, 40, 0, kFieldColour, label + ":", 6);
  WindowSeparator(50);
  WindowText(-1, 60, 1, 5, Cp437("Text bitte eingeben"), 4);
  WindowText(-1, 75, 1, 5, Cp437("RETURN zum Beenden"), 4);

  std::string text;
  WriteField(fieldX, text);
  uint8_t code;
  do {
    code = ReadKeyCode();
    if (!Accepted(code)) continue;
    if (code == kKeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (text.size() < maxLength) {
      text.push_back(static_cast<char>(code));
    }
    // Redrawn after every accepted code, also when the text stayed as it was.
    ClearField(fieldX, width);
    WriteField(fieldX, text);
  } while (code != kKeyReturn);

  RestoreUnder(kInputSlot);
  return text;
}
