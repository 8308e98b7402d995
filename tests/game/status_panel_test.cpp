/*
 * Checks the panel's numbers in two ways: by decoding the seven segments back into text, and by
 * comparing three digit cells with pixel maps. Both draw over the pattern from FillPattern, so a
 * segment that DrawNumber leaves unpainted can show up as '?' in the text and a stray pixel as a
 * mismatch. The text test covers padding and cutting, the pixel test the shapes and their
 * surroundings.
 */
#include "game/status_panel.h"

#include "tests/game/game_fixture.h"
#include "tests/game/seven_segment.h"

namespace {

struct NumberCase {
  int32_t value;
  uint8_t digits;
  const char* shown;
};
void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << c.value << " in " << int{c.digits} << " digits";
}

class NumberTest : public GameTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(NumberTest, ShowsTheLastDigitsWithBlanksInFront) {
  const NumberCase& c = GetParam();
  FillPattern();
  DrawNumber(c.value, c.digits, 13, 140);
  EXPECT_EQ(ReadNumber(Framebuffer(), c.digits, 13, 140), c.shown);
}

// The last digit is lit even for the value 0. A value that is too wide loses its leading digits,
// and the zeros that remain stay lit: 100 in 2 digits reads "00", not a blank and a 0.
INSTANTIATE_TEST_SUITE_P(Values, NumberTest,
                         testing::Values(NumberCase{0, 8, "       0"},
                                         NumberCase{1234, 6, "  1234"},
                                         NumberCase{987654321, 8, "87654321"},
                                         NumberCase{12345678, 8, "12345678"},
                                         NumberCase{65535, 6, " 65535"}, NumberCase{6, 2, " 6"},
                                         NumberCase{255, 2, "55"}, NumberCase{100, 2, "00"}));

// Every pixel of a digit cell, written out: the seven segments in 14 or 13, the four corners
// and the rest of the cell untouched.
TEST_F(GameTest, DigitCellsArePixelExact) {
  FillPattern();
  DrawNumber(86, 3, 20, 30);  // blank, 8, 6 at x 28, 36, 44
  const char* const eight[11] = {"p1111p", "1pppp1", "1pppp1", "1pppp1", "1pppp1", "p1111p",
                                 "1pppp1", "1pppp1", "1pppp1", "1pppp1", "p1111p"};
  // The 6 has no bar on top: that segment is painted in the unlit colour, not skipped.
  const char* const six[11] = {"p0000p", "1pppp0", "1pppp0", "1pppp0", "1pppp0", "p1111p",
                               "1pppp1", "1pppp1", "1pppp1", "1pppp1", "p1111p"};
  const char* const blank[11] = {"p0000p", "0pppp0", "0pppp0", "0pppp0", "0pppp0", "p0000p",
                                 "0pppp0", "0pppp0", "0pppp0", "0pppp0", "p0000p"};
  const struct {
    int x;
    const char* const* rows;
  } cells[] = {{28, blank}, {36, eight}, {44, six}};
  // Cells are 6 wide and 8 apart, so the margin takes in the whole gap up to the next cell.
  for (const auto& cell : cells)
    for (int dy = -1; dy <= 11; ++dy)
      for (int dx = -1; dx <= 7; ++dx) {
        const int x = cell.x + dx, y = 30 + dy;
        const char want = dy >= 0 && dy < 11 && dx >= 0 && dx < 6 ? cell.rows[dy][dx] : 'p';
        const int expected = want == '1' ? 14 : want == '0' ? 13 : PatternPixel(x, y);
        EXPECT_EQ(Pixel(x, y), expected) << "(" << x << ", " << y << ")";
      }
}

}  // namespace
