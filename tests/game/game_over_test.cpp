#include "game/game_over.h"

#include <string>

#include "tests/game/game_fixture.h"
#include "tests/support/reference_images.h"

namespace {

constexpr int kBackground = 200;

void FillBackground() {
  setcolor(kBackground);
  for (int y = 0; y < kScreenHeight; ++y) line(0, y, kScreenWidth - 1, y);
}

// Where the colours 6, 8 and 9 of the three words lie on the screen.
struct Extent {
  int count = 0, left = 999, right = -1, top = 999, bottom = -1;
};
Extent ColourExtent(const IndexedImage& image, int colour) {
  Extent e;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (image.pixels[y * kScreenWidth + x] == colour) {
        ++e.count;
        e.left = std::min(e.left, x), e.right = std::max(e.right, x);
        e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
      }
  return e;
}

// The cycling step i that registers 8 and 9 show, or -1 when they are not a pair of the
// cycle's first half: 8 at (60 - i, i, 20) and 9 at (i, 60 - i, 20).
int CycleStep(const std::vector<uint8_t>& registers) {
  const int i = registers[8 * 3 + 1];
  const bool pair = registers[8 * 3] == 60 - i && registers[8 * 3 + 2] == 20 &&
                    registers[9 * 3] == i && registers[9 * 3 + 1] == 60 - i &&
                    registers[9 * 3 + 2] == 20;
  return pair ? i : -1;
}

// A key before the window has stood half a second is discarded; the colours then cycle, one
// step a retrace (70 a second), until a key is waiting; that key is left for the caller and
// the screen under the window comes back.
TEST_F(GameTest, GameOverCyclesUntilAKeyAndLeavesItWaiting) {
  FillBackground();
  const auto before = Screen();
  Palette[8] = {20, 50, 10};
  Palette[9] = {40, 10, 40};
  ASSERT_STREQ(LoadInputScriptForTests(
                   "wait 100\nkey x\nwait 500\nshot a.png\nwait 100\nshot b.png\nwait 300\nkey y"),
               "");
  ShowGameOver();
  const uint64_t end = ProgramMicros();

  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_FALSE(KeyPressed());
  EXPECT_LT(end, 1'015'000u) << "the cycling stops within a step of the key";
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(Palette[8].green, 50);
  EXPECT_EQ(Palette[9].red, 40);

  IndexedImage a, b;
  ASSERT_TRUE(ReadIndexedPng("a.png", a));
  ASSERT_TRUE(ReadIndexedPng("b.png", b));
  // 100 ms and 200 ms into the cycling: 7 and 14 retraces.
  EXPECT_NEAR(CycleStep(a.registers), 7, 1);
  EXPECT_NEAR(CycleStep(b.registers), 14, 1);
  const auto registers = std::vector<uint8_t>(ColourRegisters(), ColourRegisters() + 768);
  EXPECT_NEAR(CycleStep(registers), 35, 1) << "the last step set before the key";

  // "Game" centred on x 90 and y 90, "Over" on x 230, "TASTE" from x 265 up to the baseline
  // y 138; the window from (20, 70) to (300, 145) over the background.
  const Extent game = ColourExtent(a, 8), over = ColourExtent(a, 9), taste = ColourExtent(a, 6);
  ASSERT_GT(game.count, 0);
  ASSERT_GT(over.count, 0);
  ASSERT_GT(taste.count, 0);
  EXPECT_NEAR((game.left + game.right) / 2.0, 90, 1.5);
  EXPECT_NEAR((game.top + game.bottom) / 2.0, 90, 1.5);
  EXPECT_NEAR((over.left + over.right) / 2.0, 230, 1.5);
  EXPECT_NEAR((over.top + over.bottom) / 2.0, 90, 1.5);
  EXPECT_GE(taste.left, 265);
  EXPECT_LE(taste.left, 267);
  EXPECT_LE(taste.bottom, 138);
  EXPECT_GE(taste.bottom, 136);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inWindow = x >= 20 && x <= 300 && y >= 70 && y <= 145;
      if (!inWindow) {
        ASSERT_EQ(a.pixels[y * kScreenWidth + x], kBackground) << x << ", " << y;
      }
    }
  // The separator band at window y 55: its upper line runs between the frame's inner edges.
  for (int x = 23; x <= 297; ++x) EXPECT_EQ(a.pixels[124 * kScreenWidth + x], 2) << x;
}

}  // namespace
