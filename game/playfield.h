// The playfield on screen: cells, redraws, moving and settling the falling stone.
#pragma once
#include <cstdint>

enum class Direction { Down, Left, Right, Turn };

void DrawCell(uint8_t column, uint8_t row, uint8_t code);
void EraseCell(uint8_t column, uint8_t row);
void DrawField(bool partial);
bool MoveStone(Direction direction);
void SettleStone();
