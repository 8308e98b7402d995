// A final score's place in the table, and what is typed for it.
#include "scores/highscore_entry.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/cp437.h"
#include "scores/highscore_record.h"
#include "tests/scores/scores_fixture.h"

namespace {

// One slot of the table as a single value, so that a check compares name, score, level and comment
// together.
struct Entry {
  std::string name;
  int32_t score;
  uint8_t level;
  std::string comment;
};

// Copies the slot, so an entry taken before a call still holds the old contents after the table
// has changed.
Entry PlaceOf(int slot) {
  return {HighscoreTable.Names[slot].Text(), HighscoreTable.Scores[slot],
          HighscoreTable.Levels[slot], HighscoreTable.Comments[slot].Text()};
}

bool operator==(const Entry& a, const Entry& b) {
  return a.name == b.name && a.score == b.score && a.level == b.level && a.comment == b.comment;
}

// Used by the test framework for failure messages. The level is widened to int because a uint8_t
// would be printed as a character.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << e.name << " " << e.score << " " << int{e.level} << " " << e.comment;
}

using HighscoreEntryTest = ScreenTest;
using HighscoreEntryDeathTest = ScreenTest;

TEST_F(HighscoreEntryTest, AScoreTakesThePlaceBelowEveryEqualOrBetterScore) {
  struct Case {
    int32_t score;
    int place;  // 0: no place
  };
  // The defaults run from 1000000 at place 1 down to 100000 at place 10. So 500000 equals place 6
  // and goes below it to 7, 550000 beats it and takes 6, and 100000 only equals the last place and
  // gets none.
  const Case cases[] = {{100000, 0}, {100001, 10}, {1000000, 2}, {1000001, 1},
                        {500000, 7}, {550000, 6},  {0, 0},       {-5, 0}};
  for (const Case& c : cases) {
    // Each case needs a fresh clock, keyboard script and table; the waits of the script count from
    // program time 0.
    SetUp();
    SetDefaultHighscores();
    HighscoreTable.Names[11].Assign("SPARE");
    std::vector<Entry> before;
    // Starts at slot 0 so that the index in the vector is the slot number.
    for (int slot = 0; slot <= kHighscoreSlots; ++slot) before.push_back(PlaceOf(slot));
    GameState.level = 33;
    Script("wait 1\ntype Neu\nkey Return\nwait 1\ntype Rekord\nkey Return\nwait 1\nkey Space\n");
    FillPattern();
    const auto screen = Screen();
    const uint64_t start = ProgramMicros();

    EnterHighscore(c.score);

    if (c.place == 0) {
      for (int slot = 1; slot <= kHighscorePlaces; ++slot)
        EXPECT_EQ(PlaceOf(slot), before[slot]) << c.score << " place " << slot;
      // A score without a place is still left in slot 11, while the name there stays.
      EXPECT_EQ(HighscoreTable.Scores[11], c.score);
      EXPECT_EQ(HighscoreTable.Names[11].Text(), "SPARE");
      EXPECT_EQ(ProgramMicros(), start) << "nothing is shown for " << c.score;
      EXPECT_EQ(Screen(), screen);
      continue;
    }
    for (int slot = 1; slot < c.place; ++slot)
      EXPECT_EQ(PlaceOf(slot), before[slot]) << c.score << " place " << slot;
    EXPECT_EQ(PlaceOf(c.place), (Entry{"Neu", c.score, 33, "Rekord"})) << c.score;
    // Everything below the new entry has moved down by one, so slot 11 now holds the former place
    // 10 and SPARE is gone.
    for (int slot = c.place + 1; slot <= kHighscoreSlots; ++slot)
      EXPECT_EQ(PlaceOf(slot), before[slot - 1]) << c.score << " place " << slot;
    // The Hall of Fame was shown and has put the screen back; its closing key is still there.
    EXPECT_EQ(Screen(), screen);
    EXPECT_TRUE(KeyPressed());
  }
}

TEST_F(HighscoreEntryTest, ReturnAtOnceStoresAnEmptyNameAndComment) {
  SetDefaultHighscores();
  Script("wait 1\nkey Return\nwait 1\nkey Return\nwait 1\nkey Space\n");
  EnterHighscore(2000000);
  EXPECT_EQ(PlaceOf(1), (Entry{"", 2000000, 0, ""}));
}

// The window closed (here: SIGTERM) while the name is asked for: the score is saved, with an
// empty name and not with the name of the entry it pushed out.
TEST_F(HighscoreEntryDeathTest, TheEmergencySaveDuringTheInputKeepsTheScoreWithoutAnOldName) {
  // The statement runs in a child process, so only the file it saves reaches the checks below.
  // EnterHighscore blocks waiting for keys, which is why a second thread sends the signal, after a
  // pause that lets the name input open.
  EXPECT_EXIT(
      {
        LoadHighscores();
        HighscoreTable.Names[11].Assign("ALT");
        HighscoreTable.Comments[11].Assign("alter Kommentar");
        GameState.level = 12;
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          kill(getpid(), SIGTERM);
        }).detach();
        EnterHighscore(2000000);
      },
      testing::ExitedWithCode(0), "");
  LoadHighscores();
  EXPECT_EQ(PlaceOf(1), (Entry{"", 2000000, 12, ""}));
  EXPECT_EQ(PlaceOf(2), (Entry{"ZYK", 1000000, 99, "VELUNOR"}));
}

}  // namespace
