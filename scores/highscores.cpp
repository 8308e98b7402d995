/*
 * Defines a zeroed table and highscore functions that do nothing.
 */
#include "scores/highscores.h"

HighscoreTableRecord HighscoreTable;
bool HighscoresLoaded = false;

void LoadHighscores() {}
void SaveHighscores() {}
void ResetHighscores() {}
void ShowHallOfFame() {}
void HighscoreMenu() {}
