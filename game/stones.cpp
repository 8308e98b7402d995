// A new stone enters the field. The shapes are four ready-made 4 x 4 patterns per kind, so
// nothing here computes a rotation.
#include "game/stones.h"

#include "base/globals.h"

bool ShapeCell(uint8_t kind, uint8_t orientation, int row, int column) {
  // In the table a 0 marks a cell of the stone; every other byte is empty.
  return stoneShapes[kind - 1][(orientation - 1) * 16 + (row - 1) * 4 + (column - 1)] == 0;
}

bool PlaceNewStone(uint8_t kind, uint8_t orientation, uint8_t column, uint8_t row) {
  // The whole box must be free, not only the stone's own cells: a settled cell in a corner
  // the stone leaves empty ends the game as well. The stone is written even then, and the
  // box's other cells are cleared.
  bool blocked = false;
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) {
      uint8_t& cell = liveField(column + 3 + c, row + 3 + r);
      if (IsSettled(cell)) blocked = true;
      cell = ShapeCell(kind, orientation, r, c) ? static_cast<uint8_t>(kind + kFallingOffset) : 0;
    }
  }
  GameState.boxColumn = static_cast<uint8_t>(column + 4);
  GameState.boxRow = static_cast<uint8_t>(row + 4);
  GameState.stoneKind = kind;
  GameState.stoneOrientation = orientation;
  return blocked;
}
