// The end of a game on screen.
#pragma once

// "Game" "Over" with its colour cycling until a key is waiting; the key is left unread.
void ShowGameOver();
