// A new result: its place in the table, and the name and comment typed for it.
#include "scores/highscore_entry.h"

#include <utility>

#include "base/globals.h"
#include "platform/cp437.h"
#include "scores/highscores.h"
#include "scores/text_input.h"

namespace {

void ExchangePlaces(int upper, int lower) {
  HighscoreTableRecord& table = HighscoreTable;
  std::swap(table.Scores[upper], table.Scores[lower]);
  std::swap(table.Levels[upper], table.Levels[lower]);
  std::swap(table.Comments[upper], table.Comments[lower]);
  std::swap(table.Names[upper], table.Names[lower]);
}

}  // namespace

int RaiseSpareEntry() {
  // The walk steps back after every exchange, so the same pass also sorts a table loaded in
  // any order.
  int candidate = kHighscoreSlots;
  int p = 2;
  while (p != kHighscoreSlots + 1) {
    if (HighscoreTable.Scores[p] > HighscoreTable.Scores[p - 1]) {
      if (p == candidate) --candidate;
      ExchangePlaces(p - 1, p);
      if (p > 2) --p;
    } else {
      ++p;
    }
  }
  return candidate;
}

void EnterHighscore(int32_t score) {
  HighscoreTable.Scores[kHighscoreSlots] = score;
  const int candidate = RaiseSpareEntry();
  if (candidate < 1 || candidate > kHighscorePlaces || score == 0) return;

  // The place still holds the texts of the entry that dropped out. Should the program be ended
  // while the player types (the window closed), the emergency save must not store the new score
  // under that old name.
  HighscoreTable.Names[candidate].Assign("");
  HighscoreTable.Comments[candidate].Assign("");
  HighscoreTable.Levels[candidate] = GameState.level;
  HighscoreTable.Names[candidate].Assign(
      InputText(50, 50, 150, Cp437("Neue Highscore"), Cp437("Name"), 60, kNameLength));
  HighscoreTable.Comments[candidate].Assign(
      InputText(60, 90, 250, Cp437("Neue Highscore"), Cp437("Kommentar"), 110, kCommentLength));
  ShowHallOfFame();
}
