// The dialogs for the number of stone kinds and the starting level: a number that wraps.
#include <cstdint>
#include <string>

#include "base/globals.h"
#include "console/text_console.h"
#include "gfx/windows.h"
#include "options/dialog_parts.h"
#include "options/option_dialogs.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

// Must differ from slot 1: saving there would free the screen image that the options menu still
// needs when it closes.
constexpr uint8_t kDialogSlot = 2;

struct CountDialog {
  int16_t x1, y1, x2, y2;
  const char* title;
  const char* caption;
  int16_t lowest, highest;
  // Screen coordinates, unlike the window-relative text positions, so they must move with the
  // window. For the stone kinds the value is centred on x = 210 + 30 = 240 and y = 20 + 30 = 50,
  // inside the wiped area 220 to 260 by 44 to 60.
  int clearX1, clearY1, clearX2, clearY2;
};

// Up and Down step by one and run round at both ends; Home and End jump to them.
int16_t ChooseCount(const CountDialog& dialog, int16_t value) {
  OpenWindow(dialog.x1, dialog.y1, dialog.x2, dialog.y2, kDialogSlot);
  WindowText(0, 10, 1, 7, Cp437(dialog.title), 4);
  WindowSeparator(20);
  WindowText(-20, 30, 1, 25, Cp437(dialog.caption), 6);
  WindowSeparator(45);
  WindowText(0, 56, 1, 20, Cp437("Mit CURSOR Anzahl einstellen"), 4);
  WindowSeparator(68);
  WindowText(0, 78, 1, 5, Cp437("RETURN zum Beenden"), 4);
  WindowText(0, 88, 1, 5, Cp437("ESC für Abbruch"), 4);

  const int16_t kept = value;
  uint8_t code;
  do {
    // Text is drawn over what is there, so without the wipe a 7 would land on top of the old 14.
    ClearScreenArea(dialog.clearX1, dialog.clearY1, dialog.clearX2, dialog.clearY2);
    WindowText(30, 30, 1, 25, std::to_string(value), 6);
    code = ReadKeyCode();
    if (code == kScanUp) ++value;
    if (code == kScanDown) --value;
    if (code == kScanHome) value = dialog.lowest;
    if (code == kScanEnd) value = dialog.highest;
    // The signed type matters here: Down at level 0 gives -1, which becomes 50, while a uint8_t
    // would give 255 and end at 0. Return passes through these tests too, so a stored value out of
    // range is accepted as one of the limits.
    if (value > dialog.highest) value = dialog.lowest;
    if (value < dialog.lowest) value = dialog.highest;
  } while (code != kKeyReturn && code != kKeyEsc);

  RestoreUnder(kDialogSlot);
  return code == kKeyReturn ? value : kept;
}

}  // namespace

void ChooseStoneKinds() {
  static const CountDialog kStoneKinds = {
      110, 20, 310, 120, "Anzahl der Spielsteine einstellen", "Steine:", 7, 14, 220, 44, 260, 60};
  GameOptions.stoneKinds = static_cast<uint8_t>(ChooseCount(kStoneKinds, GameOptions.stoneKinds));
}

void ChooseStartLevel() {
  static const CountDialog kStartLevel = {
      50, 60, 250, 160, "Levelbeginn festlegen", "Level:", 0, 50, 160, 84, 200, 100};
  GameOptions.startLevel = static_cast<uint8_t>(ChooseCount(kStartLevel, GameOptions.startLevel));
}
