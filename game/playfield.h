// The playfield on screen: cells, redraws, moving and settling the falling stone.
// Called by the game loop; row removal uses the whole redraw.
#pragma once
#include <cstdint>

#include "base/globals.h"
#include "game/stones.h"

enum class Direction { Down, Left, Right, Turn };

// Grid column and row of the field's top-left cell; the four before it are border.
constexpr int kFieldFirst = 5;
inline bool InsideField(int gridColumn, int gridRow, int fieldWidth, int fieldHeight) {
  return gridColumn >= kFieldFirst && gridColumn < kFieldFirst + fieldWidth &&
         gridRow >= kFieldFirst && gridRow < kFieldFirst + fieldHeight;
}
inline bool InsideField(int gridColumn, int gridRow) {
  return InsideField(gridColumn, gridRow, GameOptions.fieldWidth, GameOptions.fieldHeight);
}
// Top-left pixel of the cell at screen column and row (from 1): the field is centred on
// x = 200, right of the screen's middle, to leave room for the status panel.
inline int CellX(int column) {
  return 200 - 4 * GameOptions.fieldWidth + kCellWidth * (column - 1);
}
inline int CellY(int row) {
  return 10 + kCellHeight * (row - 1);
}

void DrawCell(uint8_t column, uint8_t row, uint8_t code);
void EraseCell(uint8_t column, uint8_t row);
// partial: the falling stone's neighbourhood, which holds every cell one move can change;
// otherwise the whole field.
void DrawField(bool partial);
// One all-or-nothing step; false when blocked, and then nothing has changed. Does not draw.
bool MoveStone(Direction direction);
// The falling stone's cells become settled cells. Does not draw: both look alike.
void SettleStone();
