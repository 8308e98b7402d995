// Shared set-up of the game tests: the fresh headless screen in graphics mode of every screen
// test, the default options, empty grids and a stone set and cell images of the tests' own, so
// every expected cell and pixel follows from the few lines below.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/random.h"
#include "scores/highscores.h"
#include "tests/support/headless_fixture.h"

// Patterns of the box row by row, '#' a cell of the stone.
using StonePatterns = std::array<const char*, 4>;

constexpr StonePatterns kBar = {"....####........", "..#...#...#...#.", "........####....",
                                ".#...#...#...#.."};
constexpr StonePatterns kSquare = {"##..##..........", "##..##..........", "##..##..........",
                                   "##..##.........."};
constexpr StonePatterns kTee = {".#..###.........", ".#...##..#......", "....###..#......",
                                ".#..##...#......"};
// One cell in the box's bottom-right corner: its box reaches far past the field.
constexpr StonePatterns kCorner = {"...............#", "...............#", "...............#",
                                   "...............#"};

enum : uint8_t { kBarKind = 1, kSquareKind = 2, kTeeKind = 3, kCornerKind = 4 };

inline void SetShape(int kind, const StonePatterns& patterns) {
  for (int o = 0; o < 4; ++o)
    for (int i = 0; i < 16; ++i) stoneShapes[kind - 1][o * 16 + i] = patterns[o][i] == '#' ? 0 : 1;
}

// Pixel (px, py) of test cell image n: every image its own colours, every pixel differing from
// its neighbours, none of them a colour the game draws with itself.
inline uint8_t ImagePixel(int n, int px, int py) {
  return static_cast<uint8_t>(120 + 16 * (n - 1) + (px + 2 * py) % 16);
}

inline void InstallTestCellImages() {
  for (int n = 1; n <= static_cast<int>(kCellImageCount); ++n) {
    uint8_t* image = cellImages[n - 1];
    std::memset(image, 0, kCellImageSize);
    image[0] = 7, image[2] = 6;  // width - 1 and height - 1
    for (int py = 0; py < 7; ++py)
      for (int px = 0; px < 8; ++px) image[4 + py * 8 + px] = ImagePixel(n, px, py);
  }
}

class GameTest : public HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessGraphicsTest::SetUp());
    GameOptions = GameOptionsRecord{};
    GameState = GameStateRecord{};
    blankField = Playfield{};
    liveField = Playfield{};
    for (int kind = 1; kind <= kStoneKindCount; ++kind) SetShape(kind, kSquare);
    SetShape(kBarKind, kBar);
    SetShape(kTeeKind, kTee);
    SetShape(kCornerKind, kCorner);
    InstallTestCellImages();
    SeedRandom(1);
  }

  // A background in which every pixel differs from its neighbours and from the game's colours.
  static void FillPattern() {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 2 + (x * 7 + y * 13) % 100);
  }
  static uint8_t PatternPixel(int x, int y) {
    return static_cast<uint8_t>(2 + (x * 7 + y * 13) % 100);
  }

  // liveField as rows of text over the visible field: '.' empty, a letter per settled kind
  // (A = 1), a lower-case letter per falling kind (a = 51).
  static std::vector<std::string> FieldRows() {
    std::vector<std::string> rows;
    for (int r = 5; r < 5 + GameOptions.fieldHeight; ++r) {
      std::string row;
      for (int c = 5; c < 5 + GameOptions.fieldWidth; ++c) row += CellChar(liveField(c, r));
      rows.push_back(row);
    }
    return rows;
  }
  static char CellChar(uint8_t code) {
    if (code == 0) return '.';
    if (code >= 1 && code <= 26) return static_cast<char>('A' + code - 1);
    if (code >= 51 && code <= 76) return static_cast<char>('a' + code - 51);
    return '?';
  }
  // Settled cells from rows of text in the same notation, from the field's top row on.
  static void SetFieldRows(const std::vector<std::string>& rows, int firstScreenRow = 1) {
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t c = 0; c < rows[i].size(); ++c) {
        const char ch = rows[i][c];
        uint8_t code = 0;
        if (ch >= 'A' && ch <= 'Z') code = static_cast<uint8_t>(ch - 'A' + 1);
        if (ch >= 'a' && ch <= 'z') code = static_cast<uint8_t>(ch - 'a' + 51);
        liveField(static_cast<int>(c) + 5, static_cast<int>(i) + firstScreenRow + 4) = code;
      }
  }
  // What the screen must show at (x, y) for the cell codes of liveField: the cell image of the
  // kind, kinds 8 to 14 with the images of 1 to 7, or colour 1 where the cell is empty; -1
  // outside the field.
  static int ExpectedFieldPixel(int x, int y) {
    const int left = 200 - 4 * GameOptions.fieldWidth;
    if (x < left || y < 10) return -1;
    const int column = (x - left) / 8 + 1, row = (y - 10) / 7 + 1;
    if (column > GameOptions.fieldWidth || row > GameOptions.fieldHeight) return -1;
    int code = liveField(column + 4, row + 4);
    if (code == 0) return 1;
    if (code > 50) code -= 50;
    const int image = code > 7 ? code - 7 : code;
    return ImagePixel(image, (x - left) % 8, (y - 10) % 7);
  }
  // Counts the field's pixels that differ from liveField and reports the first few.
  static int WrongFieldPixels(const uint8_t* screen = Framebuffer()) {
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const int want = ExpectedFieldPixel(x, y);
        const int have = screen[y * kScreenWidth + x];
        if (want >= 0 && have != want && wrong++ < 5)
          ADD_FAILURE() << "(" << x << ", " << y << ") is " << have << ", expected " << want;
      }
    return wrong;
  }
};
