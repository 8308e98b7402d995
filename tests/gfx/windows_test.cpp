#include "gfx/windows.h"

#include <string>

#include "platform/cp437.h"
#include "tests/gfx/gfx_fixture.h"
#include "tests/support/reference_images.h"

namespace {

// What a window over the rectangle looks like, pixel by pixel, read from the picture of a
// window rather than from the drawing steps: three frame rings in 2, the corner strokes in 3
// on the middle ring (the top-right horizontal one a pixel shorter), the inside in 1.
// Returns -1 outside the window.
int ExpectedWindowPixel(int x1, int y1, int x2, int y2, int x, int y) {
  if (x < x1 || x > x2 || y < y1 || y > y2) return -1;
  const int inset = std::min(std::min(x - x1, x2 - x), std::min(y - y1, y2 - y));
  if (inset >= 3) return 1;
  if (inset != 1) return 2;
  const bool top = y == y1 + 1, bottom = y == y2 - 1, left = x == x1 + 1, right = x == x2 - 1;
  if (top && x <= x1 + 31) return 3;
  if (top && x >= x2 - 30) return 3;
  if (bottom && (x <= x1 + 31 || x >= x2 - 31)) return 3;
  if ((left || right) && (y <= y1 + 21 || y >= y2 - 21)) return 3;
  return 2;
}

}  // namespace

TEST_F(GfxTest, WindowFrameCornersAndInsideArePixelExact) {
  FillPattern();
  const auto background = Screen();
  const int x1 = 40, y1 = 30, x2 = 200, y2 = 120;
  OpenWindow(x1, y1, x2, y2, 1);
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const int want = ExpectedWindowPixel(x1, y1, x2, y2, x, y);
      const int have = Pixel(x, y);
      const int expected = want < 0 ? background[y * kScreenWidth + x] : want;
      if (have != expected && wrong++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << have << ", expected " << expected;
    }
  EXPECT_EQ(wrong, 0);
  // The shorter stroke, spelled out: at the top right the stroke ends one pixel nearer the
  // corner than at the bottom right.
  EXPECT_EQ(Pixel(x2 - 30, y1 + 1), 3);
  EXPECT_EQ(Pixel(x2 - 31, y1 + 1), 2);
  EXPECT_EQ(Pixel(x2 - 31, y2 - 1), 3);
  EXPECT_EQ(CurrentWindow.x1, x1);
  EXPECT_EQ(CurrentWindow.y1, y1);
  EXPECT_EQ(CurrentWindow.x2, x2);
  EXPECT_EQ(CurrentWindow.y2, y2);
  EXPECT_EQ(getcolor(), 1);
  RestoreUnder(1);
  EXPECT_EQ(Screen(), background);
}

TEST_F(GfxTest, SeparatorBandJoinsTheFrame) {
  const int x1 = 20, y1 = 10, x2 = 150, y2 = 100, y = 40;
  OpenWindow(x1, y1, x2, y2, 0);
  WindowSeparator(y);
  const int Y = y1 + y;
  for (int row = Y - 3; row <= Y + 3; ++row)
    for (int x = x1; x <= x2; ++x) {
      int expected = ExpectedWindowPixel(x1, y1, x2, y2, x, row);
      const bool tick = (x == x1 + 1 || x == x2 - 1) && row >= Y - 2 && row <= Y + 2;
      if (row >= Y - 1 && row <= Y + 1 && x >= x1 + 3 && x <= x2 - 3) expected = 2;
      if (row == Y && ((x >= x1 + 2 && x <= x1 + 25) || (x >= x2 - 25 && x <= x2 - 2)))
        expected = 3;
      if (tick) expected = 3;
      EXPECT_EQ(Pixel(x, row), expected) << "(" << x << ", " << row << ")";
    }
  EXPECT_EQ(getcolor(), 3);
}

TEST_F(GfxTest, NestedWindowsClosedInReverseOrderGiveBackEveryByte) {
  FillPattern();
  const auto original = Screen();
  OpenWindow(10, 10, 200, 150, 1);
  const auto withOuter = Screen();
  OpenWindow(100, 60, 310, 190, 2);
  OpenWindow(0, 0, 319, 199, 3);  // the whole screen
  RestoreUnder(3);
  RestoreUnder(2);
  EXPECT_EQ(Screen(), withOuter);
  // The inner window's corners stay the origin of window text after it closed.
  EXPECT_EQ(CurrentWindow.x1, 0);
  EXPECT_EQ(CurrentWindow.y2, 199);
  RestoreUnder(1);
  EXPECT_EQ(Screen(), original);
}

TEST_F(GfxTest, SaveUnderCopiesARectangleOfOnePixelWidth) {
  FillPattern();
  const auto original = Screen();
  SaveUnder(6, 77, 20, 77, 180);
  setcolor(1);
  line(77, 0, 77, 199);
  RestoreUnder(6);
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t expected = (y >= 20 && y <= 180) ? original[y * kScreenWidth + 77] : 1;
    EXPECT_EQ(Pixel(77, y), expected) << y;
  }
}

TEST_F(GfxTest, WindowOpeningWaitsFollowDelayFactor) {
  DelayFactor = 40;
  const uint64_t loads = ColourTableLoads();
  OpenWindow(30, 20, 190, 112, 5);
  // 46 blind lines of 5 ms and 87 fill lines of 3 ms: the main menu's half second.
  EXPECT_GE(ProgramMicros(), 491000u);
  EXPECT_LT(ProgramMicros(), 492000u);
  // One send per blind line, then the standard colours.
  EXPECT_EQ(ColourTableLoads() - loads, 47u);
  RestoreUnder(5);
}

TEST_F(GfxTest, BlindLinesShowRegisterOneBrighteningTowardsTheBackground) {
  struct Case {
    PaletteEntry start;
    PaletteEntry afterLine[3];  // register 1 during the waits of the first three lines
  } cases[] = {
      {{40, 0, 10}, {{0, 0, 0}, {40, 1, 11}, {40, 2, 12}}},  // only raised, never lowered
      {{15, 20, 20}, {{0, 0, 0}, {15, 20, 20}, {15, 20, 20}}},
  };
  for (const Case& c : cases) {
    ResetGraphicsForTests();
    StartGraphics();
    ResetClockForTests();
    DelayFactor = 40;  // 5 ms after each blind line
    Palette[1] = c.start;
    Palette[100] = {1, 2, 3};
    ASSERT_EQ(
        LoadInputScriptForTests("wait 5\nshot a.png\nwait 5\nshot b.png\nwait 5\nshot c.png\n"),
        std::string());
    OpenWindow(10, 50, 300, 150, 0);
    const char* files[] = {"a.png", "b.png", "c.png"};
    for (int n = 0; n < 3; ++n) {
      IndexedImage shot;
      ASSERT_TRUE(ReadIndexedPng(files[n], shot));
      const PaletteEntry want = c.afterLine[n];
      EXPECT_EQ(shot.registers[3], want.red) << n;
      EXPECT_EQ(shot.registers[4], want.green) << n;
      EXPECT_EQ(shot.registers[5], want.blue) << n;
      if (n > 0) {
        EXPECT_EQ(shot.registers[301], 2);  // the rest of Palette goes out with it
      }
      // Line n is drawn across the whole rectangle, the next one not yet.
      for (int x = 10; x <= 300; ++x) EXPECT_EQ(shot.pixels[(50 + 2 * n) * kScreenWidth + x], 1);
      EXPECT_EQ(shot.pixels[(52 + 2 * n) * kScreenWidth + 10], 0);
    }
    EXPECT_EQ(Palette[1].red, 15);
    EXPECT_EQ(Palette[1].green, 20);
    EXPECT_EQ(Registers()[3], 15);
  }
}

TEST_F(GfxTest, KeyPressedBeforeAWindowIsDroppedAndOneDuringItsAnimationKept) {
  DelayFactor = 40;
  PushCharacter('x');
  ASSERT_EQ(LoadInputScriptForTests("wait 100\nkey a\n"), std::string());
  OpenWindow(30, 20, 190, 112, 1);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
  RestoreUnder(1);
}

TEST_F(GfxTest, WindowTextIsPlacedRelativeToTheWindow) {
  struct Case {
    int x, y, mode;
    int pointX, pointY, horiz, vert;
  } cases[] = {
      {0, 20, 1, 11 + 145 / 2, 31, 1, 1},  // centred on the middle, rounded down
      {-30, 40, 1, 11 + 72 - 30, 51, 1, 1},
      {0, 30, 0, 11, 41, 0, 0},  // left end on the outer frame line
      {12, 60, 7, 23, 71, 0, 0},
  };
  const std::string text = Cp437("Größe 42");
  for (const Case& c : cases) {
    ResetGraphicsForTests();
    StartGraphics();
    CurrentWindow = {11, 11, 156, 90};
    WindowText(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<uint8_t>(c.mode),
               6, text, 5);
    const auto drawn = Screen();
    ResetGraphicsForTests();
    StartGraphics();
    setcolor(6);
    settextstyle(2, 0, 5);
    settextjustify(c.horiz, c.vert);
    outtextxy(c.pointX, c.pointY, text);
    EXPECT_EQ(drawn, Screen()) << c.x << " " << c.y << " mode " << c.mode;
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), 6), 20);
  }
}

TEST(GfxDeathTest, ARectangleNoImageCanHoldIsTooLittleMemory) {
  EXPECT_EXIT(
      {
        StartGraphics();
        SaveUnder(1, 0, 0, 2000, 2000);
      },
      testing::ExitedWithCode(0), "");
}
