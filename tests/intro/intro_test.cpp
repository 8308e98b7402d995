/*
 * Runs the steps of the intro on a headless screen and compares pixels, palette entries, colour
 * table loads and program time with fixed numbers. Loads and time are read before a step and
 * compared as differences. Tests that measure time keep the fixture's DelayFactor of 40; most that
 * look only at the result set it to 0.
 */
#include "gfx/intro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tests/support/headless_fixture.h"

namespace {

class Intro : public HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp leaves only that function, so the macro is needed to end
    // this one too.
    ASSERT_NO_FATAL_FAILURE(HeadlessGraphicsTest::SetUp());
    DelayFactor = 40;
  }
};

TEST_F(Intro, CaptionAdvances) {
  struct Case {
    char c;
    int advance;
  } cases[] = {{'i', 4}, {'f', 5}, {'l', 5}, {'I', 5}, {'(', 5}, {'j', 6}, {'k', 6},
               {'t', 6}, {'F', 6}, {' ', 6}, {'r', 7}, {'o', 8}, {'W', 8}, {'-', 8}};
  for (const Case& c : cases) EXPECT_EQ(CaptionWidth(c.c), c.advance) << c.c;
}

TEST_F(Intro, KeyPressSkipsEveryGuardedStepAndStaysWaiting) {
  PushCharacter(' ');
  const uint64_t start = ProgramMicros();
  RunIntro();
  const uint64_t elapsed = ProgramMicros() - start;
  // Only the unguarded second's wait remains, plus the guards' keyboard polls.
  EXPECT_GE(elapsed, 1000000u);
  EXPECT_LT(elapsed, 1001000u);
  // The intro may look at the key but not read it: the same space must still be there afterwards.
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), ' ');
  const auto screen = Screen();
  EXPECT_EQ(std::count(screen.begin(), screen.end(), 0), kScreenWidth * kScreenHeight);
}

TEST_F(Intro, BlinkCursorRestoresWhatItCovered) {
  // Each column gets its own colour, 100 to 139, so a cursor background put back in the wrong
  // place would show.
  for (int x = 0; x < 40; ++x) putpixel(x, 20, 100 + x);
  const auto before = Screen();
  const uint64_t start = ProgramMicros();
  BlinkCursor(2, 10, 20);
  EXPECT_EQ(Screen(), before);
  // Two blinks take 2 * 2 * 7 * 40 * 1000 = 1120000 microseconds; the count of 0 below must add
  // nothing to that.
  EXPECT_EQ(ProgramMicros() - start, 2u * 2 * 7 * 40 * 1000);
  BlinkCursor(0, 10, 20);
  EXPECT_EQ(ProgramMicros() - start, 2u * 2 * 7 * 40 * 1000);
}

TEST_F(Intro, TypedCaptionRestsInColourSixAtItsPositions) {
  DelayFactor = 0;
  TypeCaption(Cp437("Wir"), 100, 0);
  const auto typed = Screen();
  // The same characters drawn once in the resting colour at 8, 16 (W advances 8), 20.
  ResetGraphicsForTests();
  StartGraphics();
  settextstyle(2, 0, 5);
  settextjustify(0, 0);
  setcolor(6);
  outtextxy(8, 100, "W");
  outtextxy(16, 100, "i");
  outtextxy(20, 100, "r");
  EXPECT_EQ(typed, Screen());
}

TEST_F(Intro, WipeLeavesTheCaptionRowsBlack) {
  DelayFactor = 0;
  TypeCaption(Cp437("Hallo"), 100, 1);
  for (int y = 91; y <= 102; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
}

TEST_F(Intro, IntroColoursAndTheLogoRotation) {
  // Entries 8 and 107 lie right beside the checked entries 7 and 106 and must keep these marks.
  Palette[8] = {1, 2, 3};
  Palette[107] = {4, 5, 6};
  SetIntroColours();
  EXPECT_EQ(Palette[8].blue, 3);
  EXPECT_EQ(Palette[107].red, 4);
  EXPECT_EQ(Palette[7].red, 50);
  EXPECT_EQ(Palette[49 + 28].green, 56);
  EXPECT_EQ(Palette[78 + 28].red, 28);
  EXPECT_EQ(Palette[78 + 28].green, 0);
  // Copied before ShowLogo, which changes Palette itself. Source and target lie 58 entries apart,
  // as many as there are rotations: entry 78 ends in 20, entry 106 in 48.
  ColourTable initial;
  std::memcpy(initial, Palette, sizeof(ColourTable));
  DelayFactor = 0;
  const uint64_t loads = ColourTableLoads();
  ShowLogo();
  EXPECT_EQ(ColourTableLoads() - loads, 58u);
  // After the 58 rotations logo row r shows what entry 77 + r held.
  for (int r = 1; r <= 29; ++r) {
    EXPECT_EQ(Palette[19 + r].red, initial[77 + r].red) << r;
    EXPECT_EQ(Palette[19 + r].green, initial[77 + r].green) << r;
  }
}

TEST_F(Intro, PulseSendsSevenHundredSixtyEightPushesAndEndsBlack) {
  const uint64_t loads = ColourTableLoads();
  const uint64_t start = ProgramMicros();
  PulseSquares();
  EXPECT_EQ(ColourTableLoads() - loads, 768u);
  // 20 ms for each push, 15.36 seconds in all.
  EXPECT_EQ(ProgramMicros() - start, 768u * 20 * 1000);
  for (int e = 128; e <= 255; ++e) EXPECT_EQ(Palette[e].blue, 0) << e;
}

TEST_F(Intro, TitlePictureEndsInItsColoursWithTheCreditTrail) {
  DelayFactor = 0;
  RevealTitlePicture();
  EXPECT_EQ(Palette[5].blue, 100);
  // Three registers per entry, so this is the blue of entry 5. The register holds 100 - 64 = 36,
  // the low six bits of the palette's 100.
  EXPECT_EQ(ColourRegisters()[5 * 3 + 2], 36);
  EXPECT_EQ(Palette[2].green, 63);
}

}  // namespace
