// The global records of the game, shared by the game, the options and the highscore screens.
// They sit in the base room, below every room that reads them.
#pragma once
#include <cstdint>

#include "platform/files.h"
#include "platform/resource_regions.h"

struct GameOptionsRecord {
  uint8_t keyRotate = 72;
  uint8_t keyRight = 77;
  uint8_t keyLeft = 75;
  uint8_t keyDrop = 80;
  uint8_t startLevel = 10;
  uint8_t stoneKinds = 7;
  uint8_t fieldWidth = 10;
  uint8_t fieldHeight = 20;
  bool rowRemovalSlow = true;
};

struct GameStateRecord {
  int32_t score = 0;
  int32_t shownHighscore = 0;
  uint8_t level = 0;
  uint16_t lines = 0;
  uint16_t stones = 0;
  uint8_t stoneKind = 0;
  uint8_t stoneOrientation = 0;
  uint8_t boxColumn = 0;
  uint8_t boxRow = 0;
};

constexpr int kPlayfieldSize = 34;

// 34 x 34 cell codes indexed [column][row], both from 1, stored column by column.
// 0 empty, 1..14 settled cell of a kind, 51..64 falling cell (kind + 50).
struct Playfield {
  uint8_t cells[kPlayfieldSize][kPlayfieldSize] = {};
  uint8_t& operator()(int column, int row) { return cells[column - 1][row - 1]; }
  uint8_t operator()(int column, int row) const { return cells[column - 1][row - 1]; }
};

constexpr int kStoneKindCount = 14;
constexpr int kStoneShapeBytes = 64;
constexpr int kCellImageSize = kCellImageBytes;  // 62: the image of 8 x 7 pixels
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 7;

extern GameOptionsRecord GameOptions;
extern GameStateRecord GameState;
extern Playfield liveField;
extern Playfield blankField;
// stoneShapes[kind - 1][(orientation - 1) * 16 + (row - 1) * 4 + (column - 1)]; 0 is a cell.
extern uint8_t stoneShapes[kStoneKindCount][kStoneShapeBytes];
// cellImages[number - 1]: device images of 8 x 7 pixels.
extern uint8_t cellImages[kCellImageCount][kCellImageSize];
// Animation delay base in milliseconds; 40 unless the command line sets it.
extern uint8_t DelayFactor;
// Text cursor at the end of the start-up checks, 1-based; the shutdown returns there.
extern uint8_t SavedCursorColumn;
extern uint8_t SavedCursorRow;
// velunor.dat, open from the game-data initialisation to the shutdown.
extern DosFile ResourceFile;
