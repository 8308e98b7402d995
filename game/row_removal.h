// Full rows after a landing: found, animated away, the field above dropped, counted, scored.
#pragma once
#include <cstdint>

// Called by the game loop once per landing, after SettleStone.
void RemoveFullRows();
// Grid row 5 .. fieldHeight + 4. Called only by RemoveFullRows.
void RemoveRow(uint8_t row);
