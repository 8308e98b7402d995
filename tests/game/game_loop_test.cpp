#include "game/game_loop.h"

#include <utility>

#include "tests/game/game_fixture.h"
#include "tests/game/seven_segment.h"
#include "tests/support/reference_images.h"

namespace {

// Rows of the field that hold cells, by screen row: '#' a cell, '.' empty.
using Occupied = std::vector<std::pair<int, std::string>>;

class GameLoopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Every kind a square, the same in every orientation: whatever the random choice, the
    // game's course follows from the keys alone.
    for (int kind = 1; kind <= kStoneKindCount; ++kind) SetShape(kind, kSquare);
    for (int place = 1; place <= kHighscoreSlots; ++place) HighscoreTable.Scores[place] = 1000000;
  }

  // Plays one game on the keys of the script. Two seconds after its last command a key closes
  // the game-over window; no result reaches the table.
  static void Play(const std::string& script) {
    ASSERT_STREQ(LoadInputScriptForTests((script + "\nwait 3000\nkey Space\n").c_str()), "");
    RunGame();
  }

  static Occupied OccupiedRows() {
    Occupied rows;
    const auto field = FieldRows();
    for (size_t r = 0; r < field.size(); ++r) {
      std::string row = field[r];
      for (char& ch : row) ch = ch == '.' ? '.' : '#';
      if (row.find('#') != std::string::npos) rows.emplace_back(static_cast<int>(r) + 1, row);
    }
    return rows;
  }
};

struct GameCase {
  const char* name;
  uint8_t startLevel = 10;
  uint8_t keyRotate = 72, keyRight = 77, keyLeft = 75, keyDrop = 80;
  const char* script = "";
  int32_t score = 0;
  int stones = 0;
  int lines = 0;
  Occupied occupied;
};
void PrintTo(const GameCase& c, std::ostream* out) {
  *out << c.name;
}

class GameRuleTest : public GameLoopTest, public testing::WithParamInterface<GameCase> {};

TEST_P(GameRuleTest, KeysScoresAndTheFieldAtTheEnd) {
  const GameCase& c = GetParam();
  GameOptions.startLevel = c.startLevel;
  GameOptions.keyRotate = c.keyRotate;
  GameOptions.keyRight = c.keyRight;
  GameOptions.keyLeft = c.keyLeft;
  GameOptions.keyDrop = c.keyDrop;
  Play(c.script);
  EXPECT_EQ(GameState.score, c.score);
  EXPECT_EQ(GameState.stones, c.stones);
  EXPECT_EQ(GameState.lines, c.lines);
  EXPECT_EQ(GameState.level, static_cast<uint8_t>(c.startLevel + c.score / 10000));
  EXPECT_EQ(OccupiedRows(), c.occupied);
}

const std::string kTopLeft = "##........";

// A square drops over 18 free rows of the 10 x 20 field: 19 steps of 2 x level, the last
// one failing, then 10 x level for the landing.
INSTANTIATE_TEST_SUITE_P(
    Rules, GameRuleTest,
    testing::Values(
        GameCase{.name = "EscAtOnceLandsTheStoneWhereItIs",
                 .script = "wait 10\nkey Esc",
                 .score = 100,
                 .stones = 1,
                 .occupied = {{1, kTopLeft}, {2, kTopLeft}}},
        GameCase{.name = "DropScoresEveryStepAndTheLanding",
                 .script = "wait 10\nkey Down\nwait 10\nkey Esc",
                 .score = 2 * 10 * 19 + 100 + 100,
                 .stones = 2,
                 .occupied = {{1, kTopLeft}, {2, kTopLeft}, {19, kTopLeft}, {20, kTopLeft}}},
        GameCase{.name = "NothingScoresAtLevelZero",
                 .startLevel = 0,
                 .script = "wait 10\nkey Down\nwait 10\nkey Esc",
                 .stones = 2,
                 .occupied = {{1, kTopLeft}, {2, kTopLeft}, {19, kTopLeft}, {20, kTopLeft}}},
        GameCase{.name = "LetterCIsTheFallTick",
                 .script = "wait 10\nkey c\nwait 10\nkey c\nwait 10\nkey Esc",
                 .score = 100,
                 .stones = 1,
                 .occupied = {{3, kTopLeft}, {4, kTopLeft}}},
        // 100000 polls of 10 microseconds at level 0, 80000 at level 10.
        GameCase{.name = "FallsARowASecondAtLevelZero",
                 .startLevel = 0,
                 .script = "wait 1999\nkey Esc",
                 .stones = 1,
                 .occupied = {{2, kTopLeft}, {3, kTopLeft}}},
        GameCase{.name = "FallsTwoRowsJustAfterTwoSeconds",
                 .startLevel = 0,
                 .script = "wait 2001\nkey Esc",
                 .stones = 1,
                 .occupied = {{3, kTopLeft}, {4, kTopLeft}}},
        GameCase{.name = "FallsARowInPointEightSecondsAtLevelTen",
                 .script = "wait 2399\nkey Esc",
                 .score = 100,
                 .stones = 1,
                 .occupied = {{3, kTopLeft}, {4, kTopLeft}}},
        // Half a second in, 40 arrow codes take 40000 polls off the countdown: the stone
        // falls at about 0.6 s instead of 1 s. Keys that do nothing leave the countdown.
        GameCase{.name = "ArrowCodesShortenTheCountdown",
                 .startLevel = 0,
                 .script = "wait 500\nkey H H H H H H H H H H\nwait 1\nkey Up Up Up Up Up Up Up "
                           "Up Up Up\nwait 1\nkey H H H H H H H H H H\nwait 1\nkey H H H H H H H "
                           "H H H\nwait 200\nkey Esc",
                 .stones = 1,
                 .occupied = {{2, kTopLeft}, {3, kTopLeft}}},
        GameCase{.name = "OtherKeysDoNotShortenTheCountdown",
                 .startLevel = 0,
                 .script = "wait 500\nkey a a a a a a a a a a\nwait 1\nkey a a a a a a a a a "
                           "a\nwait 1\nkey Space Space Space Space Space Space Space Space Space "
                           "Space\nwait 1\nkey Return Return Return Return Return Return Return "
                           "Return Return Return\nwait 200\nkey Esc",
                 .stones = 1,
                 .occupied = {{1, kTopLeft}, {2, kTopLeft}}},
        // The arrow codes shorten the countdown even when the keys are set to letters.
        GameCase{.name = "UnassignedArrowsStillShortenTheCountdown",
                 .startLevel = 0,
                 .keyRotate = 'w',
                 .keyRight = 'd',
                 .keyLeft = 'a',
                 .script = "wait 500\nkey Left Left Left Left Left Left Left Left Left "
                           "Left\nwait 1\nkey Right Right Right Right Right Right Right Right "
                           "Right Right\nwait 1\nkey Left Left Left Left Left Left Left Left Left "
                           "Left\nwait 1\nkey Right Right Right Right Right Right Right Right "
                           "Right Right\nwait 200\nkey Esc",
                 .stones = 1,
                 .occupied = {{2, kTopLeft}, {3, kTopLeft}}},
        // A refused shift with an arrow code does not land the stone ...
        GameCase{.name = "RefusedArrowShiftKeepsTheStoneFalling",
                 .script = "wait 10\nkey Left\nwait 10\nkey c\nwait 10\nkey Esc",
                 .score = 100,
                 .stones = 1,
                 .occupied = {{2, kTopLeft}, {3, kTopLeft}}},
        // ... but with a letter it does; the next stone's box is then taken and the game ends.
        GameCase{.name = "RefusedLetterShiftLandsTheStone",
                 .keyLeft = 'a',
                 .script = "wait 10\nkey a\nwait 10\nkey c\nwait 10\nkey Esc",
                 .score = 100,
                 .stones = 1,
                 .occupied = {{1, kTopLeft}, {2, kTopLeft}}},
        // A drop on an arrow code ends refused but does not land: Esc lands the stone later.
        GameCase{.name = "DropOnAnArrowCodeWaitsForTheNextFallTick",
                 .keyRotate = 'w',
                 .keyDrop = 72,
                 .script = "wait 10\nkey Up\nwait 10\nkey Esc",
                 .score = 2 * 10 * 19 + 100,
                 .stones = 1,
                 .occupied = {{19, kTopLeft}, {20, kTopLeft}}},
        GameCase{.name = "UnassignedKeysDoNothingAlsoAfterALanding",
                 .script = "wait 10\nkey Space Return x\nwait 10\nkey Down\nwait 10\nkey Space "
                           "Return x\nwait 10\nkey Esc",
                 .score = 2 * 10 * 19 + 100 + 100,
                 .stones = 2,
                 .occupied = {{1, kTopLeft}, {2, kTopLeft}, {19, kTopLeft}, {20, kTopLeft}}},
        // Four squares dropped side by side; the fifth falls by itself onto the floor and Esc
        // lands it there: its two full rows are removed and scored before the game ends.
        GameCase{.name = "EscLandsAndRemovesFullRows",
                 .startLevel = 1,
                 .script = "wait 10\nkey Down\nwait 10\nkey Right Right Down\nwait 10\nkey Right "
                           "Right Right Right Down\nwait 10\nkey Right Right Right Right Right "
                           "Right Down\nwait 10\nkey Right Right Right Right Right Right Right "
                           "Right\nwait 18000\nkey Esc",
                 .score = 4 * 2 * 19 + 5 * 10 + 2 * 15,
                 .stones = 5,
                 .lines = 2,
                 .occupied = {}}),
    [](const testing::TestParamInfo<GameCase>& info) { return info.param.name; });

// Nine squares fill columns 1 and 2 up to row 3; the tenth finds a settled cell in its box
// where it has no cell of its own. The game ends without drawing it, yet its box has been
// written: the cells of the square below that shared the box are gone from the grid while the
// screen still shows them.
TEST_F(GameLoopTest, BlockedSpawnEndsTheGameWithoutDrawingTheStone) {
  GameOptions.startLevel = 1;
  std::string script;
  for (int i = 0; i < 9; ++i) script += "wait 10\nkey Down\n";
  Play(script + "wait 1000\nshot over.png");
  int32_t drops = 0;
  for (int k = 0; k < 9; ++k) drops += 2 * (19 - 2 * k);
  EXPECT_EQ(GameState.score, drops + 9 * 10);
  EXPECT_EQ(GameState.stones, 9);
  const auto rows = FieldRows();
  for (int r = 0; r < 20; ++r) {
    const std::string cells = rows[r].substr(0, 2);
    if (r < 2) {
      EXPECT_TRUE(cells[0] >= 'a' && cells[1] >= 'a') << "row " << r + 1 << ": " << rows[r];
    } else if (r < 4) {
      EXPECT_EQ(cells, "..") << "row " << r + 1;
    } else {
      EXPECT_TRUE(cells[0] >= 'A' && cells[0] <= 'G' && cells[1] >= 'A' && cells[1] <= 'G')
          << "row " << r + 1 << ": " << rows[r];
    }
    EXPECT_EQ(rows[r].substr(2), "........");
  }
  IndexedImage over;
  ASSERT_TRUE(ReadIndexedPng("over.png", over));
  // Rows 3 and 4 (y 24 to 37) of column 1 still show the cells of the tenth square.
  for (int y = 24; y <= 37; ++y) {
    const uint8_t p = over.pixels[y * 320 + 160];
    EXPECT_TRUE(p >= 120 && p < 232) << "y " << y << " shows " << int{p};
  }
}

// A square that cannot fall at all when dropped still scores one step: nine squares stack up
// in columns 5 and 6 to row 3, the tenth is shifted above them and dropped.
TEST_F(GameLoopTest, DropThatCannotFallScoresOneStep) {
  GameOptions.startLevel = 1;
  std::string script;
  for (int i = 0; i < 10; ++i) script += "wait 10\nkey Right Right Right Right Down\n";
  Play(script + "wait 10\nkey Esc");
  int32_t drops = 0;
  for (int k = 0; k < 9; ++k) drops += 2 * (19 - 2 * k);
  EXPECT_EQ(GameState.score, drops + 2 + 11 * 10);
  EXPECT_EQ(GameState.stones, 11);
  Occupied expected = {{1, "##..##...."}, {2, "##..##...."}};
  for (int r = 3; r <= 20; ++r) expected.emplace_back(r, "....##....");
  EXPECT_EQ(OccupiedRows(), expected);
}

// Crossing 10000 points raises the level for the next stone at once, but the panel shows the
// new level only after the next landing.
TEST_F(GameLoopTest, PanelShowsTheOldLevelUntilTheNextLanding) {
  GameOptions.startLevel = 40;
  // At level 40 seven drops onto the growing stack make 10080 points.
  Play(
      "wait 10\nkey Down\nwait 10\nkey Down\nwait 10\nkey Down\nwait 10\nkey Down\nwait 10\nkey "
      "Down\nwait 10\nkey Down\nwait 10\nkey Down\nwait 10\nshot crossed.png\nkey Down\nwait "
      "10\nshot next.png\nkey Esc");
  IndexedImage crossed, next;
  ASSERT_TRUE(ReadIndexedPng("crossed.png", crossed));
  ASSERT_TRUE(ReadIndexedPng("next.png", next));
  EXPECT_EQ(ReadNumber(crossed.pixels.data(), 8, 5, 50), "   10080");
  EXPECT_EQ(ReadNumber(crossed.pixels.data(), 8, 5, 80), " 1000000");
  EXPECT_EQ(ReadNumber(crossed.pixels.data(), 2, 29, 110), "40");
  EXPECT_EQ(ReadNumber(crossed.pixels.data(), 6, 13, 140), "     0");
  EXPECT_EQ(ReadNumber(crossed.pixels.data(), 6, 13, 170), "     7");
  // The eighth drop is played at level 41: four free rows, five steps.
  EXPECT_EQ(ReadNumber(next.pixels.data(), 8, 5, 50), "   10900");
  EXPECT_EQ(ReadNumber(next.pixels.data(), 2, 29, 110), "41");
  EXPECT_EQ(ReadNumber(next.pixels.data(), 6, 13, 170), "     8");
  EXPECT_EQ(GameState.score, 10900 + 410);
  EXPECT_EQ(GameState.level, 41);
}

// A result better than the table's best shows as the highscore from its landing on and is
// handed to the highscore entry, which asks for a name and a comment.
TEST_F(GameLoopTest, NewBestScoreIsShownAndEntered) {
  for (int place = 1; place <= kHighscoreSlots; ++place) HighscoreTable.Scores[place] = 300;
  Play(
      "wait 10\nkey Down\nwait 10\nshot panel.png\nkey Esc\nwait 1000\nkey Space\nwait "
      "3000\ntype Ada\nkey Return\nwait 3000\nkey Return\nwait 3000\nkey Space");
  IndexedImage panel;
  ASSERT_TRUE(ReadIndexedPng("panel.png", panel));
  EXPECT_EQ(ReadNumber(panel.pixels.data(), 8, 5, 50), "     480");
  EXPECT_EQ(ReadNumber(panel.pixels.data(), 8, 5, 80), "     480");
  EXPECT_EQ(GameState.shownHighscore, 580);
  EXPECT_EQ(HighscoreTable.Scores[1], 580);
  EXPECT_EQ(HighscoreTable.Names[1].Text(), "Ada");
  EXPECT_EQ(HighscoreTable.Levels[1], 10);
}

}  // namespace
