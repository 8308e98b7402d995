// Row removal. The light of the slow form lives in colour registers 10 and 11, set one at a
// time straight in the device: the working palette is not involved, and both registers keep
// their last value until the next window opening sends the palette again.
#include "game/row_removal.h"

#include "base/globals.h"
#include "game/playfield.h"
#include "platform/clock.h"
#include "platform/graphics.h"

namespace {

constexpr int kLightColour = 10;
constexpr int kFadeColour = 11;

void SetGrey(int index, int grey) {
  setrgbpalette(index, grey, grey, grey);
}

// The vertical strokes of the sweep, i pixels in from each end of the row.
void SweepLines(int left, int width, int y0, int i) {
  line(left + i - 1, y0, left + i - 1, y0 + 6);
  line(left + width - i, y0, left + width - i, y0 + 6);
}

bool RowFull(int row) {
  // Any non-zero code fills a cell, falling ones included.
  for (int column = kFieldFirst; column < kFieldFirst + GameOptions.fieldWidth; ++column)
    if (liveField(column, row) == 0) return false;
  return true;
}

}  // namespace

void RemoveFullRows() {
  // Only the box's rows and the one below it can have filled up with this landing. Removing a
  // row moves only the rows above it, so the rows still to test keep their contents.
  const int first = GameState.boxRow;
  for (int row = first; row <= first + 4; ++row)
    if (RowFull(row)) RemoveRow(static_cast<uint8_t>(row));
}

void RemoveRow(uint8_t row) {
  const int left = 200 - 4 * GameOptions.fieldWidth;
  const int width = kCellWidth * GameOptions.fieldWidth;
  const int y0 = 7 * row - 25;

  if (GameOptions.rowRemovalSlow) {
    // The light closes in from both ends and brightens; an odd width leaves the middle cell
    // uncovered, the wipe below clears it anyway.
    SetGrey(kLightColour, 15);
    setcolor(kLightColour);
    const int n = GameOptions.fieldWidth / 2 * 8;
    for (int i = 1; i <= n; ++i) {
      SweepLines(left, width, y0, i);
      if (i < 45) SetGrey(kLightColour, i + 15);
      Delay(DelayFactor / 4);
    }
    // From 14 columns on the start grey is above 63; the register keeps its low six bits, so
    // the middle of a wide row starts dark until the fade's own values begin at i < 45.
    SetGrey(kFadeColour, n + 15);
    setcolor(kFadeColour);
    for (int i = n; i >= 1; --i) {
      SweepLines(left, width, y0, i);
      if (i < 45) SetGrey(kFadeColour, i);
      Delay(1);
    }
  }

  // The wipe closes from the top and bottom pixel rows onto the middle one.
  setcolor(1);
  for (int i = 1; i <= 4; ++i) {
    line(left, y0 + i - 1, left + width - 1, y0 + i - 1);
    line(left, y0 + 7 - i, left + width - 1, y0 + 7 - i);
    Delay(DelayFactor);
  }

  // Grid row 4 is border and always empty, so the field's top row comes out empty.
  for (int column = kFieldFirst; column < kFieldFirst + GameOptions.fieldWidth; ++column)
    for (int r = row; r >= kFieldFirst; --r) liveField(column, r) = liveField(column, r - 1);
  DrawField(false);

  ++GameState.lines;
  GameState.score =
      static_cast<int32_t>(static_cast<uint32_t>(GameState.score) + 15u * GameState.level);
}
