/*
 * Defines the shared game state once, with its starting values.
 */
#include "base/globals.h"

GameOptionsRecord GameOptions;
GameStateRecord GameState;
Playfield liveField;
Playfield blankField;
// Zero until loaded, which would read as solid stones.
uint8_t stoneShapes[kStoneKindCount][kStoneShapeBytes];
uint8_t cellImages[kCellImageCount][kCellImageSize];
uint8_t DelayFactor = 40;
uint8_t SavedCursorColumn = 1;
uint8_t SavedCursorRow = 1;
DosFile ResourceFile;
