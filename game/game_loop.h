// One game with its status panel and the game-over window.
#pragma once
#include <cstdint>

void RunGame();
void DrawNumber(int32_t value, uint8_t digits, uint8_t x0, uint8_t y);
// segments: top, upper left, upper right, middle, lower left, lower right, bottom.
void DrawDigit(const bool segments[7], uint8_t x, uint8_t y);
void ShowGameOver();
