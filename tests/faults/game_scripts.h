// Input scripts and files shared by the end-to-end fault and soak tests.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/run_game.h"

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
// sorts it and any result of a game wins place 1. Names "P1" to "P10" follow the stored order;
// the texts of the ten places are complemented on disk, slot 11 is empty.
inline std::string SmallScoresTable() {
  const int32_t scores[10] = {3, 10, 1, 7, 5, 9, 2, 8, 4, 6};
  std::string file(407, '\0');
  for (int place = 0; place < 10; ++place) {
    const std::string name = "P" + std::to_string(place + 1);
    file[place * 11] = static_cast<char>(name.size());
    for (size_t i = 0; i < name.size(); ++i)
      file[place * 11 + 1 + i] = static_cast<char>(255 - static_cast<uint8_t>(name[i]));
    for (int byte = 0; byte < 4; ++byte)
      file[121 + place * 4 + byte] = static_cast<char>(scores[place] >> (8 * byte));
    file[165 + place] = static_cast<char>(place);
  }
  return file;
}

// A run's temporary folder, with its script and output, once the test has looked at it. Tests
// that start the program hundreds of times keep only the folders of the runs that failed.
inline void RemoveRunFolder(const VelunorRun& run) {
  if (run.folder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(run.folder).parent_path(), ignored);
}
