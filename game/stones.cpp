#include "game/stones.h"

bool ShapeCell(uint8_t, uint8_t, int, int) { return false; }
bool PlaceNewStone(uint8_t, uint8_t, uint8_t, uint8_t) { return false; }
