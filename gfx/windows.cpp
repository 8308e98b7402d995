#include "gfx/windows.h"

#include <new>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "console/text_console.h"
#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/graphics.h"

WindowRect CurrentWindow;

namespace {

constexpr int kSlotCount = 8;
// The device keeps image sizes in 16 bits; anything at or beyond that cannot be a block.
constexpr unsigned kLargestImage = 0xFFFF;
constexpr unsigned kImageHeaderBytes = 6;

// The save-under slots, one table per field, indexed by slot number 1..8.
uint8_t* slotImage[kSlotCount + 1];
int16_t slotX1[kSlotCount + 1];
int16_t slotX2[kSlotCount + 1];
int16_t slotY1[kSlotCount + 1];
int16_t slotY2[kSlotCount + 1];

bool SlotNumberValid(uint8_t slot) {
  return slot >= 1 && slot <= kSlotCount;
}

void BrightenWindowBackground() {
  PaletteEntry& background = Palette[1];
  if (background.red < 15) ++background.red;
  if (background.green < 20) ++background.green;
  if (background.blue < 20) ++background.blue;
}

}  // namespace

void SaveUnder(uint8_t slot, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!SlotNumberValid(slot)) return;
  const unsigned size = imagesize(x1, y1, x2, y2);
  if (size <= kImageHeaderBytes || size >= kLargestImage) FatalError("Zuwenig Speicher");
  uint8_t* image = new (std::nothrow) uint8_t[size];
  if (!image) FatalError("Zuwenig Speicher");
  // A slot saved twice without a restore would lose its first block; give it back instead.
  delete[] slotImage[slot];
  slotImage[slot] = image;
  slotX1[slot] = x1;
  slotX2[slot] = x2;
  slotY1[slot] = y1;
  slotY2[slot] = y2;
  getimage(x1, y1, x2, y2, image);
}

void RestoreUnder(uint8_t slot) {
  if (!SlotNumberValid(slot) || !slotImage[slot]) return;
  putimage(slotX1[slot], slotY1[slot], slotImage[slot], 0);
  delete[] slotImage[slot];
  slotImage[slot] = nullptr;
}

void OpenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t slot) {
  FlushKeyboard();
  if (slot != 0) SaveUnder(slot, x1, y1, x2, y2);

  // Register 1 goes black at once; Palette[1] keeps its value and is brought back (and
  // brightened towards the background colour) by the sends of the blind lines.
  setrgbpalette(1, 0, 0, 0);
  setcolor(1);
  for (int i = 0; i < y2 - y1; i += 2) {
    line(x1, y1 + i, x2, y1 + i);
    Delay(DelayFactor / 8);
    BrightenWindowBackground();
    SendPalette(Palette);
  }

  SetStandardColours();

  setcolor(2);
  rectangle(x1, y1, x2, y2);
  rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2);

  // The top-right stroke stops one pixel short of the others; it always has.
  setcolor(3);
  line(x1 + 1, y1 + 1, x1 + 31, y1 + 1);
  line(x1 + 1, y1 + 1, x1 + 1, y1 + 21);
  line(x2 - 1, y1 + 1, x2 - 30, y1 + 1);
  line(x2 - 1, y1 + 1, x2 - 1, y1 + 21);
  line(x1 + 1, y2 - 1, x1 + 1, y2 - 21);
  line(x1 + 1, y2 - 1, x1 + 31, y2 - 1);
  line(x2 - 1, y2 - 1, x2 - 1, y2 - 21);
  line(x2 - 1, y2 - 1, x2 - 31, y2 - 1);

  setcolor(1);
  for (int j = 3; j <= y2 - y1 - 3; ++j) {
    line(x1 + 3, y2 - j, x2 - 3, y2 - j);
    Delay(DelayFactor / 12);
  }

  CurrentWindow = {x1, y1, x2, y2};
}

void WindowText(int16_t x, int16_t y, uint8_t mode, int colour, const std::string& text,
                uint8_t size) {
  setcolor(colour);
  if (mode == 1) {
    settextjustify(1, 1);
  } else {
    settextjustify(0, 0);
  }
  settextstyle(2, 0, size);
  const WindowRect& w = CurrentWindow;
  if (mode == 1) {
    const int middle = w.x1 + (w.x2 - w.x1) / 2;
    outtextxy(middle + x, w.y1 + y, text);
  } else {
    outtextxy(w.x1 + x, w.y1 + y, text);
  }
}

void WindowSeparator(uint16_t y) {
  const int Y = CurrentWindow.y1 + y;
  const int X1 = CurrentWindow.x1;
  const int X2 = CurrentWindow.x2;
  setcolor(2);
  line(X1 + 3, Y, X2 - 3, Y);
  line(X1 + 3, Y - 1, X2 - 3, Y - 1);
  line(X1 + 3, Y + 1, X2 - 3, Y + 1);
  setcolor(3);
  line(X1 + 2, Y, X1 + 25, Y);
  line(X2 - 2, Y, X2 - 25, Y);
  line(X2 - 1, Y - 2, X2 - 1, Y + 2);
  line(X1 + 1, Y - 2, X1 + 1, Y + 2);
}
