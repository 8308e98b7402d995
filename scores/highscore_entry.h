// A new result: its place in the table, and the name and comment typed for it.
#pragma once
#include <cstdint>

void EnterHighscore(int32_t score);
