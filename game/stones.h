// The stone set: shapes from the resource file, the codes of a kind's cells in the field and the
// placing of a new stone.
#pragma once
#include <cstdint>

#include "base/globals.h"

// A falling cell holds its kind plus this.
constexpr uint8_t kFallingOffset = 50;

// Only kinds in play count: a code of a kind beyond stoneKinds is neither settled nor falling.
// The forms with the options given are for loops that read them once.
inline bool IsSettled(uint8_t code, int stoneKinds) {
  return code >= 1 && code <= stoneKinds;
}
inline bool IsSettled(uint8_t code) {
  return IsSettled(code, GameOptions.stoneKinds);
}
inline bool IsFalling(uint8_t code, int stoneKinds) {
  return code > kFallingOffset && code <= kFallingOffset + stoneKinds;
}
inline bool IsFalling(uint8_t code) {
  return IsFalling(code, GameOptions.stoneKinds);
}

// Whether box cell (row, column), both 1..4, of the kind's orientation is part of the stone.
bool ShapeCell(uint8_t kind, uint8_t orientation, int row, int column);
// Writes the stone into liveField with its box's top-left cell at screen (column, row);
// returns true when a settled cell lay anywhere in the box.
bool PlaceNewStone(uint8_t kind, uint8_t orientation, uint8_t column, uint8_t row);
