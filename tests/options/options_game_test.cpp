// The real program: settings changed on the options screen take effect in the next game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"

namespace {

// The welcome window, the main menu's "Einstellungen", then start level 12 (Up twice), 14 stone
// kinds (End), a 12 x 22 field (Right twice, Down twice in the outline dialog) and the key x
// for dropping; back to the main menu and into a game: three stones dropped with x, then Esc.
// A table of low scores lets the game's result in, and the name and comment are typed.
constexpr const char* kScript = R"(wait 7000
key Space
wait 2000
key Down Return
wait 1500
key Down Down Return
wait 1500
key Up Up Return
wait 1000
key Up Return
wait 1500
key End Return
wait 1000
key Down Down Down Return
wait 1500
key Right Right Down Down Return
wait 1000
key Down Down Down Down Return
wait 1500
key x Return
wait 1000
shot options.png
key Esc
wait 1500
key Return
wait 5000
shot stone1.png
key x
wait 5000
shot stone2.png
key x
wait 5000
shot stone3.png
key x
wait 500
key Esc
wait 1500
key Space
wait 1500
type Tester
key Return
wait 1500
type Optionen
key Return
wait 3000
key Space
wait 1500
key Esc
wait 1500
key Esc
)";

// velunor.his with ten places of 10 down to 1 point, named "LOW".
std::string LowScoreTable() {
  std::string file(407, '\0');
  for (int place = 1; place <= 11; ++place) {
    const int name = (place - 1) * 11;
    file[name] = 3;
    for (int i = 0; i < 3; ++i) {
      const char c = "LOW"[i];
      file[name + 1 + i] = static_cast<char>(place <= 10 ? 255 - c : c);
    }
    file[121 + (place - 1) * 4] = static_cast<char>(place <= 10 ? 11 - place : 0);
  }
  return file;
}

int32_t ScoreOfPlace1(const std::string& file) {
  uint32_t score = 0;
  for (int i = 0; i < 4; ++i)
    score |= static_cast<uint32_t>(static_cast<uint8_t>(file[121 + i])) << (8 * i);
  return static_cast<int32_t>(score);
}

std::string Decoded(const std::string& file, int offset) {
  std::string text;
  for (int i = 0; i < static_cast<uint8_t>(file[offset]); ++i)
    text += static_cast<char>(255 - static_cast<uint8_t>(file[offset + 1 + i]));
  return text;
}

uint8_t Pixel(const IndexedImage& image, int x, int y) {
  return image.pixels[y * image.width + x];
}

// Cells of the 12-wide field in its upper half that hold anything but the background: the
// falling stone, five seconds after it appeared, while the dropped ones lie at the bottom.
int FallingCells(const IndexedImage& image) {
  int cells = 0;
  for (int row = 1; row <= 11; ++row)
    for (int column = 1; column <= 12; ++column) {
      const int x0 = 200 - 4 * 12 + 8 * (column - 1), y0 = 10 + 7 * (row - 1);
      bool filled = false;
      for (int y = y0; y < y0 + 7; ++y)
        for (int x = x0; x < x0 + 8; ++x) filled = filled || Pixel(image, x, y) != 1;
      cells += filled;
    }
  return cells;
}

TEST(OptionsGameTest, ChangedSettingsTakeEffectInTheNextGame) {
  const VelunorRun run = RunVelunor({.args = {"no_intro"},
                                     .script = kScript,
                                     .env = {{"VELUNOR_SEED", "1"}},
                                     .files = {{"velunor.his", LowScoreTable()}}});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The field window of 12 x 22 cells: its frame from x 149 to 250 and down to y 166. The
  // default field's left frame line (x 157) now lies inside it.
  IndexedImage stone1;
  ASSERT_TRUE(ReadIndexedPng(run.Path("stone1.png"), stone1));
  EXPECT_EQ(Pixel(stone1, 149, 100), 2);
  EXPECT_NE(Pixel(stone1, 148, 100), 2);
  EXPECT_EQ(Pixel(stone1, 250, 100), 2);
  EXPECT_EQ(Pixel(stone1, 200, 166), 2);
  EXPECT_EQ(Pixel(stone1, 157, 100), 1);

  // Fourteen kinds: among the first three stones one of the seven that have not four cells.
  bool extraKind = false;
  for (const char* name : {"stone1.png", "stone2.png", "stone3.png"}) {
    IndexedImage shot;
    ASSERT_TRUE(ReadIndexedPng(run.Path(name), shot)) << name;
    const int cells = FallingCells(shot);
    EXPECT_GE(cells, 2) << name;
    EXPECT_LE(cells, 5) << name;
    extraKind = extraKind || cells != 4;
  }
  EXPECT_TRUE(extraKind);

  // The result in velunor.his: level 12 from the start; four stones landed at 10 x 12 points,
  // and x dropped three of them at 2 x 12 points a row, together at least a field's height.
  const std::string file = run.ReadFile("velunor.his");
  ASSERT_EQ(file.size(), 407u);
  EXPECT_EQ(Decoded(file, 0), "Tester");
  EXPECT_EQ(Decoded(file, 176), "Optionen");
  EXPECT_EQ(static_cast<uint8_t>(file[165]), 12);
  const int32_t dropped = ScoreOfPlace1(file) - 4 * 120;
  EXPECT_EQ(dropped % 24, 0) << ScoreOfPlace1(file);
  EXPECT_GE(dropped, 24 * 22) << ScoreOfPlace1(file);
}

}  // namespace
