#include "game/game_loop.h"

void RunGame() {}
void DrawNumber(int32_t, uint8_t, uint8_t, uint8_t) {}
void DrawDigit(const bool[7], uint8_t, uint8_t) {}
void ShowGameOver() {}
