// The highscore menu: looking at the table, and resetting it only after the confirmation.
#include "scores/highscore_record.h"
#include "tests/scores/scores_fixture.h"

namespace {

using HighscoreMenuTest = ScreenTest;

TEST_F(HighscoreMenuTest, OnlyTheConfirmedResetRewritesTableAndFile) {
  struct Case {
    const char* script;
    bool reset;
  };
  // Down Return picks the reset in the menu. Return then accepts the confirmation as it opens,
  // while Down Return or Esc there declines it. The last two scripts never reach the confirmation.
  const Case cases[] = {
      {"wait 1\nkey Down Return\nwait 1\nkey Return\nwait 1\nkey Esc\n", true},
      {"wait 1\nkey Down Return\nwait 1\nkey Down Return\nwait 1\nkey Esc\n", false},
      {"wait 1\nkey Down Return\nwait 1\nkey Esc\nwait 1\nkey Up Return\n", false},
      {"wait 1\nkey Return\nwait 1\nkey Space\nwait 100\nkey Up Return\n", false},
      {"wait 1\nkey Esc\n", false},
  };
  for (const Case& c : cases) {
    SetUp();
    SetDefaultHighscores();
    SaveHighscores();
    // Both expected files come from SaveHighscores itself. The changed score 777777 lies between
    // the neighbours 800000 and 600000, so the entry belongs at place 4 in either table.
    const Bytes defaults = ReadFileBytes("velunor.his");
    HighscoreTable.Names[4].Assign("NEU");
    HighscoreTable.Scores[4] = 777777;
    SaveHighscores();
    const Bytes changed = ReadFileBytes("velunor.his");
    Script(c.script);
    FillPattern();
    const auto screen = Screen();

    HighscoreMenu();

    EXPECT_EQ(HighscoreTable.Names[4].Text(), c.reset ? "ZYK" : "NEU") << c.script;
    EXPECT_EQ(ReadFileBytes("velunor.his"), c.reset ? defaults : changed) << c.script;
    EXPECT_EQ(Screen(), screen) << c.script;
  }
}

}  // namespace
