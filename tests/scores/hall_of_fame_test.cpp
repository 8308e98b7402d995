// The Hall of Fame's reveal, its pace and the key that ends it.
#include "scores/highscore_record.h"
#include "tests/scores/scores_fixture.h"
#include "tests/support/reference_images.h"

namespace {

using HallOfFameTest = ScreenTest;

std::vector<int> Register(int index) {
  const uint8_t* r = ColourRegisters() + 3 * index;
  return {r[0], r[1], r[2]};
}

TEST_F(HallOfFameTest, AKeyDuringTheRevealLeavesOnePulsePassAndStaysInTheBuffer) {
  SetDefaultHighscores();
  FillPattern();
  const auto screen = Screen();
  Script("wait 700\nkey Space\n");
  ShowHallOfFame();

  // Place 10 has been lit (about 0.7 s), place 9 was on its way; the rest were still dim when
  // the single pulse pass gave every place its colour one step below its settled one.
  for (int place = 1; place <= 10; ++place)
    EXPECT_EQ(Register(29 + place), (std::vector<int>{60, 59 - 5 * place, 10})) << place;
  EXPECT_EQ(Register(40), (std::vector<int>{15, 20, 20}));
  EXPECT_EQ(Screen(), screen);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), ' ');
  EXPECT_LT(ProgramMicros(), 800000u);
}

TEST_F(HallOfFameTest, TheRevealTakesTwoRegisterStepsADisplayFrame) {
  SetDefaultHighscores();
  // Shots just before and after place 10 is done: its 97 steps take 48 frames of 1/70 s.
  Script("wait 670\nshot early.png\nwait 25\nshot done.png\nwait 5000\nshot all.png\nkey Space\n");
  ShowHallOfFame();
  IndexedImage early, done, all;
  ASSERT_TRUE(ReadIndexedPng("early.png", early));
  ASSERT_TRUE(ReadIndexedPng("done.png", done));
  ASSERT_TRUE(ReadIndexedPng("all.png", all));
  auto reg = [](const IndexedImage& image, int index) {
    return std::vector<int>(image.registers.begin() + 3 * index,
                            image.registers.begin() + 3 * index + 3);
  };
  EXPECT_NE(reg(early, 39), (std::vector<int>{60, 10, 10}));
  EXPECT_EQ(reg(done, 39), (std::vector<int>{60, 10, 10}));
  EXPECT_EQ(reg(done, 38), (std::vector<int>{15, 20, 20}));
  // The whole reveal is 745 steps, about 5.3 s; then the pulse is under way.
  for (int place = 1; place <= 9; ++place) EXPECT_EQ(reg(all, 29 + place)[0], 60) << place;
}

}  // namespace
