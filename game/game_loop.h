// One game with its status panel and the game-over window. RunGame is called by the main
// menu and returns after the highscore entry.
#pragma once
#include <cstdint>

void RunGame();

// The code the game loop gives the fall tick; the letter c has it too.
constexpr uint8_t kFallTick = 99;
// The next stone: any kind in play, orientation 1 to 3 (4 is only reached by turning).
void ChooseNewStone(uint8_t& kind, uint8_t& orientation);
// Keyboard polls before the stone falls one row by itself at this level.
int32_t FallInterval(uint8_t level);
