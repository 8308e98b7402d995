// A new result: its place in the table, and the name and comment typed for it.
#pragma once
#include <cstdint>

void EnterHighscore(int32_t score);
// Lets the entry in the spare slot 11 climb to its place by score; the same pass sorts a table
// in any order, and equal scores never change places. Returns the place it reached (11 when
// it earned none).
int RaiseSpareEntry();
