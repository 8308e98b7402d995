// One game with its status panel and the game-over window. RunGame is called by the main
// menu and returns after the highscore entry.
#pragma once
#include <cstdint>

void RunGame();
// Seven-segment number of the panel: the last `digits` decimal digits of value, blanks in
// front; digit i (from 1) has its left edge at x0 + 8 * i.
void DrawNumber(int32_t value, uint8_t digits, uint8_t x0, uint8_t y);
// segments: top, upper left, upper right, middle, lower left, lower right, bottom. Every
// segment is drawn, lit or unlit.
void DrawDigit(const bool segments[7], uint8_t x, uint8_t y);
// "Game" "Over" with its colour cycling until a key is waiting; the key is left unread.
void ShowGameOver();

// The code the game loop gives the fall tick; the letter c has it too.
constexpr uint8_t kFallTick = 99;
// The next stone: any kind in play, orientation 1 to 3 (4 is only reached by turning).
void ChooseNewStone(uint8_t& kind, uint8_t& orientation);
// Keyboard polls before the stone falls one row by itself at this level.
int32_t FallInterval(uint8_t level);
