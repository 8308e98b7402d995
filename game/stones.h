// The stone set: shapes from the resource file and the placing of a new stone.
#pragma once
#include <cstdint>

// Whether box cell (row, column), both 1..4, of the kind's orientation is part of the stone.
bool ShapeCell(uint8_t kind, uint8_t orientation, int row, int column);
// Writes the stone into liveField with its box's top-left cell at screen (column, row);
// returns true when a settled cell lay anywhere in the box.
bool PlaceNewStone(uint8_t kind, uint8_t orientation, uint8_t column, uint8_t row);
