#include "platform/graphics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/driver_file.h"

namespace {
class GraphicsTest : public testing::Test {
 protected:
  void SetUp() override { ResetGraphicsForTests(); }
  static uint8_t At(int x, int y) { return Framebuffer()[y * kScreenWidth + x]; }
  static int Count(uint8_t colour) {
    int n = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) n += Framebuffer()[i] == colour;
    return n;
  }
};

TEST_F(GraphicsTest, ImageSizesPadEachRowToEightBytes) {
  EXPECT_EQ(imagesize(0, 0, 7, 6), 62u);  // a cell
  EXPECT_EQ(imagesize(0, 0, 319, 199), 64006u);
  EXPECT_EQ(imagesize(5, 5, 5, 5), 14u);
  EXPECT_EQ(imagesize(0, 0, 8, 0), 22u);  // 9 pixels take two blocks of 8
  EXPECT_EQ(imagesize(7, 6, 0, 0), 62u);  // corners in either order
}

TEST_F(GraphicsTest, GetImageWritesHeaderPaddedRowsAndPutImageCopiesBack) {
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) putpixel(100 + x, 50 + y, 1 + x + 10 * y);
  std::vector<uint8_t> image(imagesize(100, 50, 108, 56), 0xEE);
  getimage(100, 50, 108, 56, image.data());
  ASSERT_EQ(image.size(), 16u * 7 + 6);
  EXPECT_EQ(image[0], 8);  // width - 1, little-endian
  EXPECT_EQ(image[1], 0);
  EXPECT_EQ(image[2], 6);  // height - 1
  EXPECT_EQ(image[3], 0);
  EXPECT_EQ(image[4 + 0], 1);
  EXPECT_EQ(image[4 + 8], 9);
  EXPECT_EQ(image[4 + 9], 0);  // padding
  EXPECT_EQ(image[4 + 16 + 2], 13);
  EXPECT_EQ(image[4 + 6 * 16 + 8], 69);
  EXPECT_EQ(image[image.size() - 1], 0);

  cleardevice();
  putimage(0, 193, image.data(), 0);  // three rows fall below the screen
  EXPECT_EQ(At(0, 193), 1);
  EXPECT_EQ(At(8, 199), 69);
  EXPECT_EQ(At(9, 193), 0);
  EXPECT_EQ(Count(0), kScreenWidth * kScreenHeight - 7 * 9);
}

// Parts of the rectangle beyond the screen read as 0, in every direction and corner order.
TEST_F(GraphicsTest, GetImageCutByTheScreenEdgesReadsZeroBeyondThem) {
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
    putpixel(i % kScreenWidth, i / kScreenWidth, 1 + i % 251);
  const int places[] = {-300, -9, -1, 0, 3, 190, 199, 200, 316, 319, 320, 500};
  for (int a : places)
    for (int b : places) {
      const int left = std::min(a, b / 2), right = std::max(a, b / 2);
      const int top = std::min(b, a / 3), bottom = std::max(b, a / 3);
      SCOPED_TRACE(testing::Message() << left << ", " << top << " to " << right << ", " << bottom);
      std::vector<uint8_t> image(imagesize(left, top, right, bottom), 0xEE);
      getimage(right, bottom, left, top, image.data());
      const int width = right - left + 1, stride = (width + 7) / 8 * 8;
      int wrong = 0;
      for (size_t i = 4; i < image.size(); ++i) {
        const int row = static_cast<int>(i - 4) / stride, column = static_cast<int>(i - 4) % stride;
        const bool inside = row <= bottom - top && column < width;
        const unsigned want = inside ? getpixel(left + column, top + row) : 0;
        if (image[i] != want) ++wrong;
      }
      EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GraphicsTest, WholeScreenImageFillsTheScreen) {
  std::vector<uint8_t> image(64006);
  image[0] = 319 & 0xFF, image[1] = 319 >> 8, image[2] = 199;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) image[4 + y * 320 + x] = static_cast<uint8_t>(x ^ y);
  putimage(0, 0, image.data(), 0);
  EXPECT_EQ(At(319, 199), static_cast<uint8_t>(319 ^ 199));
  std::vector<uint8_t> back(64006, 0xEE);
  getimage(0, 0, 319, 199, back.data());
  EXPECT_EQ(back, image);
}

TEST_F(GraphicsTest, RectangleLargerThanTheScreenDrawsOnlyWhatIsOnIt) {
  setcolor(9);
  rectangle(10, 20, 400, 300);
  EXPECT_EQ(Count(9), (320 - 10) + (200 - 20) - 1);  // the top and the left edge
  EXPECT_EQ(At(319, 20), 9);
  EXPECT_EQ(At(10, 199), 9);
  setcolor(4);
  rectangle(-5, -5, 500, 500);  // all four edges beside the screen
  EXPECT_EQ(Count(4), 0);
  putpixel(-1, 0, 7);
  putpixel(320, 0, 7);
  putpixel(0, 200, 7);
  EXPECT_EQ(Count(7), 0);
  EXPECT_EQ(getpixel(-1, -1), 0u);
}

TEST_F(GraphicsTest, LinesAreBresenhamInBothDirections) {
  setcolor(3);
  line(0, 0, 5, 2);
  const int expected[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
  for (const auto& p : expected) EXPECT_EQ(At(p[0], p[1]), 3) << p[0] << "," << p[1];
  EXPECT_EQ(Count(3), 6);
  cleardevice();
  line(5, 2, 0, 0);
  EXPECT_EQ(Count(3), 6);
  line(30, 40, 30, 40);  // a point
  EXPECT_EQ(At(30, 40), 3);
}

// Level and upright lines and copied images take whole runs of memory; every pixel must land
// where plotting them one by one, clipped to the screen, puts it.
TEST_F(GraphicsTest, LinesAndImagesCutByTheScreenEdgesDrawPixelByPixelAsPlotted) {
  std::vector<uint8_t> image(imagesize(0, 0, 11, 4));
  image[0] = 11, image[2] = 4;
  for (int i = 4; i < static_cast<int>(image.size()); ++i) image[i] = static_cast<uint8_t>(i);
  const int places[] = {-20, -11, -3, 0, 5, 150, 190, 195, 199, 308, 312, 319, 320, 400};
  std::vector<uint8_t> expected(kScreenWidth * kScreenHeight);
  auto plot = [&](int x, int y, uint8_t colour) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
      expected[y * kScreenWidth + x] = colour;
  };
  uint8_t colour = 1;
  for (int a : places)
    for (int b : places) {
      setcolor(++colour);
      line(a, b, b, b);  // level, either way round
      for (int x = std::min(a, b); x <= std::max(a, b); ++x) plot(x, b, colour);
      setcolor(++colour);
      line(b, a, b, a / 2);  // upright
      for (int y = std::min(a, a / 2); y <= std::max(a, a / 2); ++y) plot(b, y, colour);
      putimage(a, b, image.data(), 0);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x) plot(a + x, b + y, image[4 + y * 16 + x]);
    }
  EXPECT_EQ(std::vector<uint8_t>(Framebuffer(), Framebuffer() + expected.size()), expected);
}

// Level lines of every short length are written in a few wide stores: each must cover its
// pixels exactly, not one beside them.
TEST_F(GraphicsTest, LevelLinesOfEveryLengthCoverExactlyTheirPixels) {
  for (int length = 1; length <= 40; ++length) {
    ResetGraphicsForTests();
    setcolor(9);
    line(100 + length - 1, 20, 100, 20);
    for (int x = 90; x <= 150; ++x)
      ASSERT_EQ(At(x, 20), x >= 100 && x < 100 + length ? 9 : 0) << length << " long, x " << x;
    EXPECT_EQ(Count(9), length);
  }
}

// The display learns of every pixel written since it last asked, and of nothing else: colour
// registers are no drawing, and a line partly off the screen counts only where it is on it.
TEST_F(GraphicsTest, DrawnAreaHoldsEverythingDrawnSinceTheLastLook) {
  auto equal = [](ScreenArea a, ScreenArea b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  const ScreenArea whole{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  EXPECT_TRUE(equal(TakeDrawnArea(), whole)) << "a fresh screen";
  putpixel(10, 20, 5);
  EXPECT_TRUE(equal(TakeDrawnArea(), {10, 20, 10, 20}));
  putpixel(10, 20, 5);
  line(-5, 50, 100, 50);
  setrgbpalette(5, 1, 2, 3);
  EXPECT_TRUE(equal(TakeDrawnArea(), {0, 20, 100, 50}));
  setrgbpalette(6, 1, 2, 3);
  const ScreenArea none = TakeDrawnArea();
  EXPECT_LT(none.right, none.left) << "nothing drawn since";
}

TEST_F(GraphicsTest, ColourRegistersKeepTheLowSixBits) {
  setrgbpalette(3, 64, 127, 200);
  EXPECT_EQ(ColourRegisters()[9], 0);
  EXPECT_EQ(ColourRegisters()[10], 63);
  EXPECT_EQ(ColourRegisters()[11], 200 & 63);
  setrgbpalette(256 + 4, 1, 2, 3);  // the index wraps as a byte
  EXPECT_EQ(ColourRegisters()[12], 1);

  uint8_t table[768];
  for (int i = 0; i < 768; ++i) table[i] = static_cast<uint8_t>(i);
  const uint64_t generation = DisplayGeneration();
  LoadColourRegisters(table);
  EXPECT_EQ(ColourTableLoads(), 1u);
  EXPECT_NE(DisplayGeneration(), generation);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(ColourRegisters()[i], i & 63);
}

TEST_F(GraphicsTest, InitgraphNeedsAValidDriverFile) {
  EXPECT_TRUE(DriverFileValid(MakeDriverFile()));
  std::vector<uint8_t> damaged = MakeDriverFile();
  damaged[14] ^= 1;  // the mode's width
  EXPECT_FALSE(DriverFileValid(damaged));
  EXPECT_FALSE(DriverFileValid({}));

  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grNotDetected);  // no user driver installed
  installuserdriver("missing", [] { return 0; });
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grFileNotFound);
  EXPECT_FALSE(GraphicsOpen());
  // A pipe put in the driver's place after the start-up checks: refused, never waited on.
  ASSERT_EQ(mkfifo("piped.bgi", 0600), 0);
  installuserdriver("piped", [] { return 0; });
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grFileNotFound);
  std::remove("piped.bgi");
  installuserdriver("velunor", [] { return 0; });
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(graphresult(), grOk);  // reading resets it
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_EQ(getcolor(), 255);
  EXPECT_EQ(ColourRegisters()[3 * 15], 63);  // the BIOS colours: 15 is white
  closegraph();
  EXPECT_FALSE(GraphicsOpen());
  closegraph();  // harmless in text mode
}
}  // namespace
