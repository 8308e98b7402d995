// The dialog that gives a stone action its key.
#include <string>

#include "console/text_console.h"
#include "gfx/windows.h"
#include "options/dialog_parts.h"
#include "options/option_dialogs.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t kDialogSlot = 2;
// Codes below this are editing and control keys; they cannot be given to an action.
constexpr uint8_t kLowestAssignable = 32;

void WriteCode(uint8_t code) {
  WindowText(168, 56, 0, 22, std::to_string(code), 6);
}

}  // namespace

uint8_t AssignKey(const std::string& suffix, uint8_t current) {
  OpenWindow(6, 20, 274, 120, kDialogSlot);
  // Joined without a blank: two of the suffixes bring their own.
  WindowText(0, 10, 1, 7, Cp437("Tasteneinstellung für Block") + suffix, 4);
  WindowSeparator(22);
  WindowText(0, 30, 1, 20, Cp437("Bitte drücken Sie nun die gewünschte Taste"), 4);
  WindowSeparator(40);
  WindowText(-20, 48, 1, 25, Cp437("Tastencode:"), 6);
  WindowSeparator(60);
  WindowText(0, 70, 1, 5, Cp437("RETURN zum Beenden"), 4);
  WindowText(0, 85, 1, 5, Cp437("ESC für Abbruch"), 4);

  uint8_t candidate = current;
  WriteCode(candidate);
  uint8_t code;
  do {
    code = ReadKeyCode();
    if (code >= kLowestAssignable) {
      ClearScreenArea(170, 63, 210, 77);
      candidate = code;
      WriteCode(candidate);
    }
  } while (code != kKeyReturn && code != kKeyEsc);

  RestoreUnder(kDialogSlot);
  return code == kKeyReturn ? candidate : current;
}
