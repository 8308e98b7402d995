// Input scripts and files shared by the end-to-end fault and soak tests.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/run_game.h"
#include "tests/support/test_files.h"

// From the start with no_intro and DelayFactor 0 to the end: the welcome window, one game left
// at once with Esc (100 points at level 10), a new result "KILL" / "Test" entered at place 1
// of a table of small scores, the Hall of Fame, and leaving through the quit confirmation.
// The table is saved at the orderly end.
inline const char* const kQuickGameScript =
    "wait 8000\n"
    "key Return\n"  // the welcome window
    "wait 3000\n"
    "key Return\n"  // main menu: VELUNOR
    "wait 3000\n"
    "key Esc\n"  // the game
    "wait 3000\n"
    "key Return\n"  // Game Over
    "wait 3000\n"
    "type KILL\n"
    "key Return\n"
    "wait 2000\n"
    "type Test\n"
    "key Return\n"
    "wait 5000\n"
    "key Return\n"  // the Hall of Fame
    "wait 3000\n"
    "key Esc\n"  // main menu: Esc chooses "Zurück zu DOS"
    "wait 2000\n"
    "key Esc\n";  // the confirmation: Esc chooses "Weiter zu DOS"

// velunor.his with small scores stored out of order (3, 10, 1, 7, 5, 9, 2, 8, 4, 6), so loading
// sorts it and any result of a game wins place 1.
inline std::string SmallScoresTable() {
  return SmallScoresTable({3, 10, 1, 7, 5, 9, 2, 8, 4, 6});
}
