#include "game/playfield.h"

void DrawCell(uint8_t, uint8_t, uint8_t) {}
void EraseCell(uint8_t, uint8_t) {}
void DrawField(bool) {}
bool MoveStone(Direction) { return false; }
void SettleStone() {}
