// The 407-byte image of HighscoreTable in velunor.his, and the default table.
#pragma once
#include <cstdint>

#include "scores/highscores.h"

// Field offsets of the record: names, scores, levels, comments, each for slots 1..11.
constexpr int kNamesOffset = 0;
constexpr int kScoresOffset = 121;
constexpr int kLevelsOffset = 165;
constexpr int kCommentsOffset = 176;

// The file image of HighscoreTable: the texts of places 1..10 complemented within their length,
// everything else as it is in memory, scores little-endian.
void EncodeHighscoreTable(uint8_t image[kHighscoreFileBytes]);
// Fills HighscoreTable from a file image. A length byte beyond its field is clamped to the
// field, so no text is read or decoded past it.
void DecodeHighscoreTable(const uint8_t image[kHighscoreFileBytes]);
// Places 1..10 get the default names, scores, levels and comments; slot 11 stays.
void SetDefaultHighscores();
