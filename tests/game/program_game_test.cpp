// Games played in the real program, headless, from the main menu, read back from shots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/seven_segment.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"

namespace {

// The welcome window waits for a key about five seconds in; the main menu then opens with its
// first entry, the game, chosen. DelayFactor 0 makes every window open at once.
const std::string kIntoTheGame = "wait 7000\nkey Space\nwait 2000\nkey Return\nwait 100\n";
// After a game: back in the main menu, Esc chooses leaving and Esc confirms it.
const std::string kLeave = "wait 2000\nkey Esc\nwait 1000\nkey Esc\nwait 3000\n";

VelunorRun Play(const std::string& game) {
  return RunVelunor({.args = {"no_intro", "0"},
                     .script = kIntoTheGame + game + kLeave,
                     .env = {{"VELUNOR_SEED", "5"}}});
}

IndexedImage Shot(const VelunorRun& run, const std::string& name) {
  IndexedImage image;
  EXPECT_TRUE(ReadIndexedPng(run.Path(name), image)) << name;
  if (image.pixels.empty()) image.pixels.assign(320 * 200, 0);
  return image;
}

// The cells of the default 10 x 20 field that show a stone: every pixel of an empty cell is
// the background colour 1, no pixel of a cell image is.
std::vector<std::string> FieldCells(const IndexedImage& shot) {
  std::vector<std::string> rows;
  for (int r = 0; r < 20; ++r) {
    std::string row;
    for (int c = 0; c < 10; ++c)
      row += shot.pixels[(10 + 7 * r) * 320 + 160 + 8 * c] == 1 ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

int LowestRow(const std::vector<std::string>& rows) {
  for (int r = 19; r >= 0; --r)
    if (rows[r].find('#') != std::string::npos) return r;
  return -1;
}

bool ShowsGameOver(const IndexedImage& shot) {
  int game = 0;
  for (int y = 75; y < 105; ++y)
    for (int x = 40; x < 140; ++x) game += shot.pixels[y * 320 + x] == 8;
  return shot.pixels[70 * 320 + 20] == 2 && shot.pixels[145 * 320 + 300] == 2 && game > 20;
}

TEST(ProgramGameTest, EscAtOnceLandsTheFirstStoneAndEndsTheGame) {
  const VelunorRun run = Play("shot spawn.png\nkey Esc\nwait 1000\nshot over.png\nkey Space\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const IndexedImage spawn = Shot(run, "spawn.png"), over = Shot(run, "over.png");
  EXPECT_TRUE(ShowsGameOver(over));
  // Score and stones stay visible above and below the game-over window.
  EXPECT_EQ(ReadNumber(spawn.pixels.data(), 8, 5, 50), "       0");
  EXPECT_EQ(ReadNumber(spawn.pixels.data(), 8, 5, 80), " 1000000");
  EXPECT_EQ(ReadNumber(spawn.pixels.data(), 2, 29, 110), "10");
  EXPECT_EQ(ReadNumber(over.pixels.data(), 8, 5, 50), "     100");
  EXPECT_EQ(ReadNumber(over.pixels.data(), 6, 13, 170), "     1");
  // The stone lies where it appeared, in the top rows at the left.
  const auto cells = FieldCells(spawn), landed = FieldCells(over);
  ASSERT_LE(LowestRow(cells), 3);
  EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 4),
            std::vector<std::string>(landed.begin(), landed.begin() + 4));
}

// A drop over d free rows scores 2 x level for each of its d + 1 steps, then 10 x level for
// the landing; the stone arrives on the floor as it was, d rows lower.
TEST(ProgramGameTest, DropScoresEachStepAndTheLanding) {
  const VelunorRun run =
      Play("shot spawn.png\nkey Down\nwait 100\nshot dropped.png\nkey Esc\nwait 1000\nkey Space\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto spawn = FieldCells(Shot(run, "spawn.png"));
  const auto dropped = FieldCells(Shot(run, "dropped.png"));
  const int lowest = LowestRow(spawn);
  ASSERT_GE(lowest, 0);
  const int d = 19 - lowest;
  for (int r = 0; r <= lowest; ++r) EXPECT_EQ(dropped[r + d], spawn[r]) << "row " << r + d + 1;
  const int score = 2 * 10 * (d + 1) + 10 * 10;
  std::string expected = std::to_string(score);
  expected.insert(0, 8 - expected.size(), ' ');
  EXPECT_EQ(ReadNumber(Shot(run, "dropped.png").pixels.data(), 8, 5, 50), expected);
  EXPECT_EQ(ReadNumber(Shot(run, "dropped.png").pixels.data(), 6, 13, 170), "     1");
}

// The letter c is the fall tick: the stone goes one row down at once.
TEST(ProgramGameTest, LetterCMovesTheStoneOneRowDown) {
  const VelunorRun run =
      Play("shot before.png\nkey c\nwait 50\nshot after.png\nkey Esc\nwait 1000\nkey Space\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto before = FieldCells(Shot(run, "before.png"));
  const auto after = FieldCells(Shot(run, "after.png"));
  EXPECT_EQ(after[0], "..........");
  for (int r = 0; r < 19; ++r) EXPECT_EQ(after[r + 1], before[r]) << "row " << r + 2;
}

// Stones dropped one a second pile up at the left until a new stone's box is taken: the game
// ends by itself with the game-over window, and a key leads back to the main menu.
TEST(ProgramGameTest, GameEndsWhenTheStonesPileUpToTheTop) {
  std::string game;
  constexpr int kDrops = 30;
  for (int i = 1; i <= kDrops; ++i)
    game += "key Down\nwait 600\nshot s" + std::to_string(i) + ".png\nwait 400\n";
  const VelunorRun run = Play(game);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  int first = 0;
  for (int i = 1; i <= kDrops && first == 0; ++i)
    if (ShowsGameOver(Shot(run, "s" + std::to_string(i) + ".png"))) first = i;
  ASSERT_GT(first, 1) << "no game over in " << kDrops << " drops";
  const IndexedImage over = Shot(run, "s" + std::to_string(first) + ".png");
  char stones[7];
  std::snprintf(stones, sizeof stones, "%6d", first);
  EXPECT_EQ(ReadNumber(over.pixels.data(), 6, 13, 170), stones);
  // The next drop key ended the game-over window; the one after it finds the main menu.
  EXPECT_FALSE(ShowsGameOver(Shot(run, "s" + std::to_string(first + 1) + ".png")));
}

}  // namespace
