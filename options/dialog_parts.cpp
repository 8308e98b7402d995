/*
 * Draws and computes for the option dialogs without keeping any state: the sizes belong to the
 * caller, and the help texts go into whichever window was opened last.
 */
#include "options/dialog_parts.h"

#include "gfx/windows.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t kSmallestSide = 10;
constexpr uint8_t kLargestSide = 25;

}  // namespace

void ClearScreenArea(int x1, int y1, int x2, int y2) {
  setcolor(1);
  for (int y = y1; y <= y2; ++y) line(x1, y, x2, y);
}

// Each limit is tested before the step, so 25 stays 25 on Down. Return and Esc change nothing,
// which lets the dialogs apply a key before they test whether it ends the loop.
void ApplyFieldSizeKey(uint8_t code, uint8_t& width, uint8_t& height) {
  switch (code) {
    case kScanDown:
      if (height < kLargestSide) ++height;
      break;
    case kScanUp:
      if (height > kSmallestSide) --height;
      break;
    case kScanRight:
      if (width < kLargestSide) ++width;
      break;
    case kScanLeft:
      if (width > kSmallestSide) --width;
      break;
    case kScanHome:
      width = height = kSmallestSide;
      break;
    case kScanEnd:
      width = height = kLargestSide;
      break;
    default:
      break;
  }
}

// With 30, 51 and 60 the text lines stand at 30, 40, 60 and 70, with the separator at 51 between
// the pairs.
void WriteSizeDialogHelp(int16_t helpY, int16_t separatorY, int16_t returnY) {
  WindowText(0, helpY, 1, 19, Cp437("Mit CURSOR-Tasten bitte"), 4);
  WindowText(0, static_cast<int16_t>(helpY + 10), 1, 19, Cp437("die Größe bestimmen"), 4);
  WindowSeparator(static_cast<uint16_t>(separatorY));
  WindowText(0, returnY, 1, 5, Cp437("RETURN für Ende"), 4);
  WindowText(0, static_cast<int16_t>(returnY + 10), 1, 5, Cp437("ESC für Abbruch"), 4);
}
