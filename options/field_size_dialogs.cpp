// The two dialogs for the playfield size: an outline on screen, or the numbers.
#include <string>

#include "base/globals.h"
#include "console/text_console.h"
#include "gfx/windows.h"
#include "options/dialog_parts.h"
#include "options/option_dialogs.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t kPreviewSlot = 3;
constexpr uint8_t kManualSlot = 2;
// The outline's edges are saved one by one: together they need far less memory than the
// rectangle they enclose.
constexpr uint8_t kTopEdgeSlot = 5, kBottomEdgeSlot = 6, kLeftEdgeSlot = 7, kRightEdgeSlot = 8;
constexpr int kPreviewLeft = 100;
constexpr int kPreviewTop = 10;

// The outline is as large as the field will be on screen, cell for cell.
void DrawPreview(uint8_t width, uint8_t height) {
  const int right = kPreviewLeft + kCellWidth * width;
  const int bottom = kPreviewTop + kCellHeight * height;
  SaveUnder(kTopEdgeSlot, kPreviewLeft, kPreviewTop, right, kPreviewTop);
  SaveUnder(kBottomEdgeSlot, kPreviewLeft, bottom, right, bottom);
  SaveUnder(kLeftEdgeSlot, kPreviewLeft, kPreviewTop, kPreviewLeft, bottom);
  SaveUnder(kRightEdgeSlot, right, kPreviewTop, right, bottom);
  setcolor(4);
  rectangle(kPreviewLeft, kPreviewTop, right, bottom);
}

void ErasePreview() {
  RestoreUnder(kTopEdgeSlot);
  RestoreUnder(kBottomEdgeSlot);
  RestoreUnder(kLeftEdgeSlot);
  RestoreUnder(kRightEdgeSlot);
}

}  // namespace

void ChooseFieldSize() {
  const uint8_t keptWidth = GameOptions.fieldWidth;
  const uint8_t keptHeight = GameOptions.fieldHeight;
  OpenWindow(130, 40, 310, 123, kPreviewSlot);
  WindowText(0, 10, 1, 7, Cp437("Spielfeldgröße einstellen"), 4);
  WindowSeparator(20);
  WriteSizeDialogHelp(30, 51, 60);

  // The options change with every key, so the outline always shows the stored size.
  uint8_t code;
  do {
    DrawPreview(GameOptions.fieldWidth, GameOptions.fieldHeight);
    code = ReadKeyCode();
    ErasePreview();
    ApplyFieldSizeKey(code, GameOptions.fieldWidth, GameOptions.fieldHeight);
  } while (code != kKeyReturn && code != kKeyEsc);

  if (code == kKeyEsc) {
    GameOptions.fieldWidth = keptWidth;
    GameOptions.fieldHeight = keptHeight;
  }
  RestoreUnder(kPreviewSlot);
}

void SetFieldSizeManually() {
  uint8_t width = GameOptions.fieldWidth;
  uint8_t height = GameOptions.fieldHeight;
  OpenWindow(10, 70, 200, 193, kManualSlot);
  WindowText(0, 10, 1, 7, Cp437("Spielfeldgröße Manuel einstellen"), 4);
  WindowSeparator(20);
  WindowText(40, 35, 0, 25, Cp437("X-Größe:"), 5);
  WindowText(40, 50, 0, 25, Cp437("Y-Größe:"), 5);
  WindowSeparator(58);
  WriteSizeDialogHelp(68, 89, 98);

  uint8_t code;
  do {
    ClearScreenArea(110, 94, 150, 123);
    WindowText(28, 29, 1, 25, std::to_string(width), 5);
    WindowText(28, 44, 1, 25, std::to_string(height), 5);
    code = ReadKeyCode();
    ApplyFieldSizeKey(code, width, height);
  } while (code != kKeyReturn && code != kKeyEsc);

  if (code == kKeyReturn) {
    GameOptions.fieldWidth = width;
    GameOptions.fieldHeight = height;
  }
  RestoreUnder(kManualSlot);
}
