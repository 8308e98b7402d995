// The stroked font on the headless screen: exact glyph pixels, the room the intro's caption
// spacing and the menus' highlight bars give every glyph, widths, justification, exact
// recolouring and clipping.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gfx/intro.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "tests/support/headless_fixture.h"

namespace {

constexpr int kInk = 7;

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool Empty() const { return left > right; }
};

class FontTest : public HeadlessTest {
 protected:
  static Box InkBox(int colour = kInk) {
    Box box;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (Pixel(x, y) == colour) {
          box.left = std::min(box.left, x), box.right = std::max(box.right, x);
          box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box;
  }
  // The pixels of colour in the rectangle, as rows of '#' and '.'.
  static std::vector<std::string> Rows(int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
      std::string row;
      for (int x = left; x < left + width; ++x) row += Pixel(x, y) == kInk ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
};

std::string Glyph(int code) {
  return std::string(1, static_cast<char>(code));
}

}  // namespace

TEST_F(FontTest, GlyphsHaveTheirDesignedPixels) {
  // Drawn left/bottom at (10, 20): the rows shown run from 9 above the baseline to 2 below.
  struct Case {
    const char* text;
    int size;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"A",
       4,
       {"......", "......", "......", "..#...", ".#.#..", "#...#.", "#...#.", "#####.", "#...#.",
        "#...#.", "......", "......"}},
      {"ä",
       4,
       {"......", "......", "......", ".#.#..", "......", "####..", "....#.", ".####.", "#...#.",
        ".####.", "......", "......"}},
      {"ß",
       4,
       {"......", "......", "......", ".##...", "#..#..", "#.#...", "#..#..", "#...#.", "#...#.",
        "#.##..", "......", "......"}},
      {"A",
       5,
       {"........", "...#....", "..#.#...", ".#..#...", "#....#..", "#....#..", "######..",
        "#....#..", "#....#..", "#....#..", "........", "........"}},
      {"Ö",
       5,
       {".#..#...", "........", "........", ".####...", "#....#..", "#....#..", "#....#..",
        "#....#..", "#....#..", ".####...", "........", "........"}},
      {"g",
       5,
       {"........", "........", "........", "........", ".#####..", "#....#..", "#....#..",
        "#...##..", ".#####..", ".....#..", "#....#..", ".####..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at size " + std::to_string(c.size));
    ResetGraphicsForTests();
    DrawStrokedText(10, 20, Cp437(c.text), c.size, 0, 0, kInk);
    const int width = static_cast<int>(c.rows[0].size());
    EXPECT_EQ(StrokedTextWidth(Cp437(c.text), c.size), width);
    EXPECT_EQ(Rows(10, 11, width, 12), c.rows);
    // Nothing outside the rectangle shown.
    const Box box = InkBox();
    EXPECT_GE(box.left, 10);
    EXPECT_LT(box.right, 10 + width);
  }
}

TEST_F(FontTest, EveryGlyphAtSizeFiveFitsTheCaptionSpacingAndTheWipedRows) {
  // The intro places caption characters by its own advances and wipes the rows from 9 above
  // the baseline to 2 below; a glyph must keep a blank column before the next character.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    ResetGraphicsForTests();
    DrawStrokedText(100, 100, Glyph(code), 5, 0, 0, kInk);
    const Box box = InkBox();
    if (box.Empty()) continue;
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.right, 100 + CaptionWidth(static_cast<unsigned char>(code)) - 2);
    EXPECT_GE(box.top, 100 - 9);
    EXPECT_LE(box.bottom, 100 + 2);
  }
}

TEST_F(FontTest, EveryGlyphKeepsABlankColumnInsideItsOwnAdvance) {
  for (int size : {4, 5, 6, 8, 10}) {
    for (int code = 0; code < 256; ++code) {
      SCOPED_TRACE("code " + std::to_string(code) + " at size " + std::to_string(size));
      ResetGraphicsForTests();
      DrawStrokedText(100, 100, Glyph(code), size, 0, 0, kInk);
      const Box box = InkBox();
      if (box.Empty()) continue;
      EXPECT_GE(box.left, 100);
      EXPECT_LE(box.right, 100 + StrokedTextWidth(Glyph(code), size) - 2);
    }
  }
}

TEST_F(FontTest, EveryGlyphAtSizeFourFitsTheElevenRowHighlightBar) {
  // A menu bar covers the rows from 4 above to 6 below the point its entry is centred on.
  int inked = 0;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    ResetGraphicsForTests();
    DrawStrokedText(100, 100, Glyph(code), 4, 1, 1, kInk);
    const Box box = InkBox();
    if (box.Empty()) continue;
    ++inked;
    EXPECT_GE(box.top, 100 - 4);
    EXPECT_LE(box.bottom, 100 + 6);
  }
  EXPECT_EQ(inked, 95 - 1 + 8);  // printable ASCII but the blank, and the eight German letters
}

TEST_F(FontTest, UnknownCodesDrawNothingAndAdvanceLikeABlank) {
  for (int code : {0, 1, 31, 127, 128, 200, 255}) {
    EXPECT_EQ(StrokedTextWidth(Glyph(code), 5), StrokedTextWidth(" ", 5)) << code;
    ResetGraphicsForTests();
    DrawStrokedText(50, 50, "A" + Glyph(code) + "B", 4, 0, 0, kInk);
    const auto withCode = Screen();
    ResetGraphicsForTests();
    DrawStrokedText(50, 50, "A B", 4, 0, 0, kInk);
    EXPECT_EQ(withCode, Screen()) << code;
  }
}

TEST_F(FontTest, WidthIsTheSumOfTheAdvancesAtTheSize) {
  // H a u p m e n ü advance 6 units, t 5: 53 pixels at size 4; at size 5 each advance is
  // rounded on its own (8 and 6 pixels).
  EXPECT_EQ(StrokedTextWidth(Cp437("Hauptmenü"), 4), 53);
  EXPECT_EQ(StrokedTextWidth(Cp437("Hauptmenü"), 5), 8 * 8 + 6);
  EXPECT_EQ(StrokedTextWidth("", 6), 0);
  EXPECT_EQ(StrokedTextWidth("il", 10), 8 + 10);
  EXPECT_EQ(StrokedTextHeight(4), 7);
  EXPECT_EQ(StrokedTextHeight(5), 9);
  EXPECT_EQ(StrokedTextHeight(10), 16);
}

TEST_F(FontTest, JustificationPlacesTheTextAroundThePoint) {
  // "VELUNOR" is 42 pixels wide at size 4, its ink 41 columns: centred on x 160 it spans
  // 140 to 180. Capitals are 7 rows: centred on y 100 they stand on rows 97 to 103.
  struct Case {
    int horiz, vert;
    Box ink;
  };
  const Case cases[] = {
      {0, 0, {160, 94, 200, 100}},
      {1, 1, {140, 97, 180, 103}},
      {2, 2, {119, 100, 159, 106}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("justification " + std::to_string(c.horiz) + ", " + std::to_string(c.vert));
    ResetGraphicsForTests();
    DrawStrokedText(160, 100, "VELUNOR", 4, c.horiz, c.vert, kInk);
    const Box box = InkBox();
    EXPECT_EQ(box.left, c.ink.left);
    EXPECT_EQ(box.top, c.ink.top);
    EXPECT_EQ(box.right, c.ink.right);
    EXPECT_EQ(box.bottom, c.ink.bottom);
  }
  // An even height puts the extra row below the point: 10 rows at size 6, 4 above y.
  ResetGraphicsForTests();
  DrawStrokedText(160, 100, "H", 6, 1, 1, kInk);
  EXPECT_EQ(InkBox().top, 96);
  EXPECT_EQ(InkBox().bottom, 105);
}

TEST_F(FontTest, RedrawingInAnotherColourRecoloursExactlyTheSamePixels) {
  // The intro types a caption by drawing every character again in the next trail colour.
  const std::string text = Cp437("Größe Manuel (jäh) «Wipfel» 1989");
  for (int size : {4, 5, 6, 8, 10}) {
    SCOPED_TRACE("size " + std::to_string(size));
    ResetGraphicsForTests();
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 45 + (x * 7 + y * 13) % 200);
    const auto background = Screen();
    DrawStrokedText(3, 120, text, size, 0, 0, 1);
    const auto first = Screen();
    DrawStrokedText(3, 120, text, size, 0, 0, 2);
    const auto second = Screen();
    int inked = 0;
    for (size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ(first[i] == 1, second[i] == 2) << "pixel " << i;
      if (first[i] != 1) {
        ASSERT_EQ(second[i], background[i]) << "pixel " << i;
      }
      inked += first[i] == 1;
    }
    EXPECT_GT(inked, 100);
  }
}

TEST_F(FontTest, TextAcrossTheScreenEdgesIsClipped) {
  // Part of a text off the left edge leaves the visible part exactly as it is elsewhere.
  const std::string text = Cp437("Spielfeldgröße");
  DrawStrokedText(-30, 100, text, 8, 0, 0, kInk);
  const auto clipped = Screen();
  ResetGraphicsForTests();
  DrawStrokedText(10, 100, text, 8, 0, 0, kInk);
  const auto whole = Screen();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x + 40 < kScreenWidth; ++x)
      ASSERT_EQ(clipped[y * kScreenWidth + x], whole[y * kScreenWidth + x + 40]) << x << "," << y;

  // Texts over every edge and far off the screen draw what falls on it and nothing else.
  ResetGraphicsForTests();
  for (int size : {4, 10, 40}) {
    DrawStrokedText(310, 100, text, size, 0, 1, kInk);
    DrawStrokedText(160, 2, text, size, 1, 1, kInk);
    DrawStrokedText(160, 198, text, size, 1, 1, kInk);
    DrawStrokedText(-100000, -100000, text, size, 2, 2, kInk);
    DrawStrokedText(100000, 100000, text, size, 0, 0, kInk);
  }
  EXPECT_FALSE(InkBox().Empty());
}
