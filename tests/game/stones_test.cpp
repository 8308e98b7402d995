/*
 * Covers how a new stone is chosen and how it enters the field. PlaceNewStone turns a kind, an
 * orientation and a field position into a box in GameState and cells in the field, and returns
 * whether the box was occupied. ChooseNewStone is tested apart from it, by counting many draws.
 * Field rows are text: a capital is a settled cell, a small letter a falling one, a dot an empty
 * one.
 */
#include "game/stones.h"

#include "game/game_loop.h"
#include "tests/game/game_fixture.h"

namespace {

TEST_F(GameTest, NewStoneIsWrittenIntoItsBoxAndRecorded) {
  GameOptions.fieldWidth = 12;
  EXPECT_FALSE(PlaceNewStone(kTeeKind, 1, 3, 1));
  // The box is recorded four further on than the field position in both directions: column 3
  // becomes 7 and row 1 becomes 5.
  EXPECT_EQ(GameState.boxColumn, 7);
  EXPECT_EQ(GameState.boxRow, 5);
  EXPECT_EQ(GameState.stoneKind, kTeeKind);
  EXPECT_EQ(GameState.stoneOrientation, 1);
  const std::vector<std::string> expected = {"...c........", "..ccc.......", "............"};
  const auto rows = FieldRows();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), expected);
}

struct SpawnCase {
  const char* name;
  std::vector<std::string> before;  // settled cells from the field's top row
  bool blocked;
  std::vector<std::string> after;
};
void PrintTo(const SpawnCase& c, std::ostream* out) {
  *out << c.name;
}

class SpawnTest : public GameTest, public testing::WithParamInterface<SpawnCase> {};

// The whole 4 x 4 box is tested, and written in any case: the stone's cells become falling
// cells and the box's other cells are cleared, settled or not.
TEST_P(SpawnTest, BoxIsTestedWholeAndWrittenAnyway) {
  const SpawnCase& c = GetParam();
  SetFieldRows(c.before);
  EXPECT_EQ(PlaceNewStone(kTeeKind, 1, 1, 1), c.blocked);
  const auto rows = FieldRows();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + c.after.size()), c.after);
}

// The box covers columns 1 to 4 of rows 1 to 4 here. The G lies in its far corner and blocks
// although the stone has no cell there; the B in column 5 and the D row below lie one step
// outside, so they neither block nor vanish.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SpawnTest,
    testing::Values(
        SpawnCase{
            "EmptyField", {}, false, {".c........", "ccc.......", "..........", ".........."}},
        SpawnCase{"SettledUnderAStoneCell",
                  {"..........", ".A........"},
                  true,
                  {".c........", "ccc.......", ".........."}},
        SpawnCase{"SettledInAnEmptyCornerOfTheBox",
                  {"..........", "..........", "..........", "...G......"},
                  true,
                  {".c........", "ccc.......", "..........", ".........."}},
        SpawnCase{"SettledJustBesideTheBox",
                  {"....B.....", "..........", "..........", "....B....."},
                  false,
                  {".c..B.....", "ccc.......", "..........", "....B....."}},
        SpawnCase{"SettledJustBelowTheBox",
                  {"..........", "..........", "..........", "..........", "DDDD......"},
                  false,
                  {".c........", "ccc.......", "..........", "..........", "DDDD......"}}),
    [](const testing::TestParamInfo<SpawnCase>& info) { return info.param.name; });

// Only the kinds in play appear, every one of them, and a new stone never starts turned to
// orientation 4.
TEST_F(GameTest, NewStonesComeFromTheKindsInPlayAndTheFirstThreeOrientations) {
  for (uint8_t kinds : {uint8_t{7}, uint8_t{14}}) {
    GameOptions.stoneKinds = kinds;
    int kindCount[15] = {}, orientationCount[5] = {};
    constexpr int kDraws = 14000;
    for (int i = 0; i < kDraws; ++i) {
      uint8_t kind = 0, orientation = 0;
      ChooseNewStone(kind, orientation);
      // These checks must be fatal, because both values index the count arrays next.
      ASSERT_GE(kind, 1);
      ASSERT_LE(kind, kinds);
      ASSERT_GE(orientation, 1);
      ASSERT_LE(orientation, 3);
      ++kindCount[kind], ++orientationCount[orientation];
    }
    // The tolerance is a fifth of an even share: 14 kinds give 1000 draws each, give or take 200,
    // and 7 kinds give 2000, give or take 400.
    for (int kind = 1; kind <= kinds; ++kind)
      EXPECT_NEAR(kindCount[kind], kDraws / kinds, kDraws / kinds / 5) << "kind " << kind;
    for (int o = 1; o <= 3; ++o) EXPECT_NEAR(orientationCount[o], kDraws / 3, kDraws / 15);
  }
}

}  // namespace
