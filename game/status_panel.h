// The status panel beside the playfield (window slot 2).
#pragma once

// Opens nothing: draws the title, the labels, the five numbers and the separator into the
// panel window that is open.
void DrawStatusPanel();
// Redraws score, highscore, level, lines and stones.
void DrawPanelNumbers();
