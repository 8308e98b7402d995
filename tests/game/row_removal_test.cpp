#include "game/row_removal.h"

#include "game/playfield.h"
#include "tests/game/game_fixture.h"
#include "tests/support/reference_images.h"

namespace {

const std::string E = "..........";

class LevelTest : public GameTest, public testing::WithParamInterface<int> {};

// Four rows filled by one landing go one after the other, each with its own wipe, and each
// scores 15 x level. Any non-zero code fills a cell: a kind beyond those in play and a falling
// cell as well.
TEST_P(LevelTest, FourFullRowsGoInFourAnimationsTopToBottom) {
  const int level = GetParam();
  GameOptions.fieldHeight = 10;
  GameOptions.rowRemovalSlow = false;
  DelayFactor = 40;
  GameState.level = static_cast<uint8_t>(level);
  GameState.score = 1000;
  GameState.lines = 65534;
  SetFieldRows({"A.........", ".B........", "..C.......", "...D......", "....E.....", "F.F.F.F.F.",
                "GGGGGGGGGG", "AIAIAIAIAI", "aBCDEFGABC", "ABCDEFGABC"});
  GameState.boxRow = 11;  // screen row 7: rows 7 to 11 are tested
  DrawField(false);
  // Halfway through the first row's wipe, row 7 is cleared and row 10 not yet touched.
  ASSERT_STREQ(LoadInputScriptForTests("wait 150\nshot first.png\n"), "");
  const uint64_t start = Millis();

  RemoveFullRows();

  EXPECT_EQ(Millis() - start, 4u * 4 * 40);
  EXPECT_EQ(FieldRows(),
            (std::vector<std::string>{E, E, E, E, "A.........", ".B........", "..C.......",
                                      "...D......", "....E.....", "F.F.F.F.F."}));
  EXPECT_EQ(GameState.lines, 2) << "16-bit count: 65534 + 4 wraps to 2";
  EXPECT_EQ(GameState.score, 1000 + 4 * 15 * level);
  EXPECT_EQ(WrongFieldPixels(), 0);

  IndexedImage first;
  ASSERT_TRUE(ReadIndexedPng("first.png", first));
  for (int x = 160; x < 240; ++x) {
    for (int y = 52; y <= 58; ++y) EXPECT_EQ(first.pixels[y * 320 + x], 1) << x << ", " << y;
    EXPECT_EQ(first.pixels[73 * 320 + x], ImagePixel((x - 160) / 8 % 7 + 1, x % 8, 0)) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, testing::Values(0, 7));

TEST_F(GameTest, OnlyTheBoxRowsAndTheOneBelowAreTested) {
  GameOptions.fieldHeight = 10;
  SetFieldRows({E, "BBBBBBBBBB", E, E, E, E, "CCCCCCCCCC"});
  GameState.boxRow = 7;  // screen row 3: rows 3 to 7 are tested, row 2 is not
  GameState.level = 10;
  RemoveFullRows();
  EXPECT_EQ(FieldRows(), (std::vector<std::string>{E, E, "BBBBBBBBBB", E, E, E, E, E, E, E}));
  EXPECT_EQ(GameState.lines, 1);
  EXPECT_EQ(GameState.score, 150);
}

struct SlowCase {
  int width;
  int lightGrey;    // register 10 at the end
  uint64_t millis;  // at DelayFactor 40
};
void PrintTo(const SlowCase& c, std::ostream* out) {
  *out << "width " << c.width;
}

class SlowRemovalTest : public GameTest, public testing::WithParamInterface<SlowCase> {};

// The slow light works on colour registers 10 and 11 one at a time; the working palette is
// not touched and no whole table is sent.
TEST_P(SlowRemovalTest, LightEndsAtItsGreysInItsTime) {
  const SlowCase& c = GetParam();
  GameOptions.fieldWidth = static_cast<uint8_t>(c.width);
  GameOptions.fieldHeight = 10;
  DelayFactor = 40;
  Palette[10] = {7, 8, 9};
  Palette[11] = {9, 8, 7};
  SetFieldRows({std::string(c.width, 'A')}, 10);
  const uint64_t loads = ColourTableLoads(), start = Millis();
  RemoveRow(14);
  EXPECT_EQ(Millis() - start, c.millis);
  const uint8_t* registers = ColourRegisters();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(registers[30 + k], c.lightGrey);
    EXPECT_EQ(registers[33 + k], 1);
  }
  EXPECT_EQ(ColourTableLoads(), loads);
  EXPECT_EQ(Palette[10].red, 7);
  EXPECT_EQ(Palette[11].red, 9);
}

// N = (width div 2) x 8 steps of DelayFactor div 4 ms, N steps of 1 ms, then the wipe's
// four steps of DelayFactor ms.
INSTANTIATE_TEST_SUITE_P(Widths, SlowRemovalTest,
                         testing::Values(SlowCase{10, 55, 40 * 10 + 40 + 160},
                                         SlowCase{11, 55, 40 * 10 + 40 + 160},
                                         SlowCase{12, 59, 48 * 10 + 48 + 160},
                                         SlowCase{14, 59, 56 * 10 + 56 + 160},
                                         SlowCase{25, 59, 96 * 10 + 96 + 160}));

// Width 11: the sweep closes in from both ends but leaves the middle cell's eight pixel
// columns; the wipe clears them with the rest.
TEST_F(GameTest, OddWidthSweepLeavesTheMiddleCellToTheWipe) {
  GameOptions.fieldWidth = 11;
  GameOptions.fieldHeight = 10;
  DelayFactor = 40;
  SetFieldRows({"ABCDEFGABCD"}, 10);
  DrawField(false);
  const auto before = Screen();
  // The light phase ends at 400 ms and the fade at 440; the wipe's first step lasts to 480.
  ASSERT_STREQ(LoadInputScriptForTests("wait 395\nshot sweep.png\nwait 65\nshot wipe.png\n"), "");
  RemoveRow(14);

  const int left = 156, right = 243, y0 = 73;
  auto expected = [&](bool wiping, int x, int y) -> int {
    const bool inRow = x >= left && x <= right && y >= y0 && y <= y0 + 6;
    if (!inRow) return before[y * 320 + x];
    if (wiping && (y == y0 || y == y0 + 6)) return 1;
    if (x >= 196 && x <= 203) return before[y * 320 + x];
    return wiping ? 11 : 10;
  };
  for (const bool wiping : {false, true}) {
    IndexedImage shot;
    ASSERT_TRUE(ReadIndexedPng(wiping ? "wipe.png" : "sweep.png", shot));
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (shot.pixels[y * 320 + x] != expected(wiping, x, y) && wrong++ < 5)
          ADD_FAILURE() << (wiping ? "wipe" : "sweep") << " (" << x << ", " << y << ") is "
                        << int{shot.pixels[y * 320 + x]} << ", expected " << expected(wiping, x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shot.registers[wiping ? 33 : 30], wiping ? 1 : 55);
  }
  // Afterwards the row holds what lay above it: nothing.
  EXPECT_EQ(FieldRows().back(), std::string(11, '.'));
  EXPECT_EQ(WrongFieldPixels(), 0);
}

}  // namespace
