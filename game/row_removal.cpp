#include "game/row_removal.h"

void RemoveFullRows() {}
void RemoveRow(uint8_t) {}
