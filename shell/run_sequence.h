#pragma once

// The fixed run sequence from the platform start to the exit code 0.
[[noreturn]] void RunProgram(int argc, char** argv);
// Random seed, standard colours, title picture, stone tables, highscores, defaults.
void InitGameData();
