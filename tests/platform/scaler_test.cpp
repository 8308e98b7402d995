// The window's scaling on its own: whole pictures against reference PNGs, and pictures drawn
// change by change against the same picture drawn whole. Every test runs once with each
// form of the pixel loops this processor can run, and the vector forms are held against the
// plain one byte for byte.
#include "platform/window/scaler.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/window/frame_painter.h"
#include "platform/window/frame_rows.h"
#include "platform/window/vector_loops.h"
#include "tests/support/reference_images.h"

// Failures name the loops (found through the enum's namespace).
static void PrintTo(VectorLoops loops, std::ostream* os) {
  *os << VectorLoopsName(loops);
}

namespace {
// The loops in use while it lives.
class LoopsInUse {
 public:
  explicit LoopsInUse(VectorLoops loops) : was_(ActiveVectorLoops()) { UseVectorLoops(loops); }
  ~LoopsInUse() { UseVectorLoops(was_); }

 private:
  VectorLoops was_;
};

// A test run with the loops of its parameter.
class WithLoops : public testing::TestWithParam<VectorLoops> {
 protected:
  void SetUp() override {
    if (!VectorLoopsRunHere(GetParam()))
      GTEST_SKIP() << "this build has no " << VectorLoopsName(GetParam()) << " loops";
    loops_.emplace(GetParam());
  }
  void TearDown() override { loops_.reset(); }

 private:
  std::optional<LoopsInUse> loops_;
};

std::string LoopsName(const testing::TestParamInfo<VectorLoops>& info) {
  return VectorLoopsName(info.param);
}

#define EVERY_FORM_OF_THE_LOOPS(suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(Loops, suite, testing::Values(VectorLoops::kPlain, VectorLoops::kSse2), \
                           LoopsName)
// Seven colours that differ in every component, so a blend shows in each byte; neighbours in
// the fixture always differ, so every seam between two source pixels shows.
constexpr uint32_t kColours[7] = {0x102030, 0xF0E0D0, 0x20C040, 0xC02080,
                                  0x8040F0, 0x40F080, 0xE08010};
constexpr uint32_t kBorder = 0x0000FF;

// With rowsAlike 2, rows come in equal pairs: a blended row between the two shows just their
// colour.
std::vector<uint8_t> Fixture(int width, int height, int rowsAlike = 1) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[y * width + x] = static_cast<uint8_t>((x * 3 + y / rowsAlike * 5) % 7);
  return pixels;
}

void Lut(uint32_t lut[256]) {
  for (int i = 0; i < 256; ++i) lut[i] = kColours[i % 7];
}

std::vector<uint8_t> Rgb(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (uint32_t p : pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  return rgb;
}

bool ReadRgbPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

using ScalerTest = WithLoops;
using FramePainterTest = WithLoops;
using FrameRowsTest = WithLoops;
EVERY_FORM_OF_THE_LOOPS(ScalerTest);
EVERY_FORM_OF_THE_LOOPS(FramePainterTest);
EVERY_FORM_OF_THE_LOOPS(FrameRowsTest);

TEST_P(ScalerTest, WholePicturesMatchTheirReferences) {
  struct Case {
    const char* reference;
    ScalerKind kind;
    int sourceWidth, sourceHeight, width, height;
    int rowsAlike = 1;
  };
  const Case cases[] = {
      {"scaler_sharp_640x480", ScalerKind::kSharp, 320, 200, 640, 480},
      {"scaler_sharp_1920x1440", ScalerKind::kSharp, 320, 200, 1920, 1440},
      // Borders beside the 4:3 area, and a blend in both directions.
      {"scaler_sharp_400x320", ScalerKind::kSharp, 320, 200, 400, 320},
      // The text mode's 640 x 400 pixels, smaller than twice the window's rows.
      {"scaler_sharp_text_640x480", ScalerKind::kSharp, 640, 400, 640, 480},
      {"scaler_nearest_400x320", ScalerKind::kNearest, 320, 200, 400, 320},
      // Whole factors across, 3 and 4, with blended rows between alike and unlike rows.
      {"scaler_sharp_960x720", ScalerKind::kSharp, 320, 200, 960, 720, 2},
      {"scaler_sharp_1280x960", ScalerKind::kSharp, 320, 200, 1280, 960, 2},
      // A width no multiple of 8 (nor of 16 or 32), so every loop ends in a remainder.
      {"scaler_sharp_401x301", ScalerKind::kSharp, 320, 200, 401, 301},
      // Each source pixel 14 or 15 pixels wide, more than a scaled line lays at a time.
      {"scaler_sharp_7x5_100x80", ScalerKind::kSharp, 7, 5, 100, 80},
  };
  uint32_t lut[256];
  Lut(lut);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const std::vector<uint8_t> source = Fixture(c.sourceWidth, c.sourceHeight, c.rowsAlike);
    std::vector<uint32_t> out(static_cast<size_t>(c.width) * c.height, 0xDEADBEEF);
    ScaleIndexed(c.kind, source.data(), c.sourceWidth, c.sourceHeight, lut, kBorder,
                 {out.data(), c.width, c.height, c.width});
    const std::vector<uint8_t> rgb = Rgb(out);
    const std::string path = ReferencePath(c.reference);
    if (UpdatingReferences()) {
      // The plain loops are the reference; the others must match what they wrote.
      if (GetParam() == VectorLoops::kPlain) {
        ASSERT_TRUE(WriteTrueColourPng(path, c.width, c.height, rgb.data(), false));
      }
      continue;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> expected;
    ASSERT_TRUE(ReadRgbPng(path, width, height, expected)) << path;
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
      if (rgb[i] != expected[i] && differing++ == 0) first = i / 3;
    EXPECT_EQ(differing, 0u) << "first at " << first % c.width << "," << first / c.width;
  }
}

// A picture of runs: most pixels repeat the one to their left or above, so the loops see
// groups of pixels where the rows they blend agree, disagree and partly agree.
std::vector<uint8_t> Runs(int width, int height, std::mt19937& random) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t& pixel = pixels[static_cast<size_t>(y) * width + x];
      const unsigned pick = random() % 8;
      if (pick < 3 && x > 0)
        pixel = pixels[static_cast<size_t>(y) * width + x - 1];
      else if (pick < 6 && y > 0)
        pixel = pixels[static_cast<size_t>(y - 1) * width + x];
      else
        pixel = static_cast<uint8_t>(random());
    }
  return pixels;
}

// The vector loops against the plain ones on sizes chosen for their remainders: whole
// pictures, and pieces of rows and columns starting at odd and even columns, as the window
// draws the changed parts of a frame.
TEST_P(ScalerTest, EveryLoopDrawsWhatThePlainLoopsDraw) {
  struct Case {
    ScalerKind kind;
    int sourceWidth, sourceHeight, width, height;
  };
  const Case cases[] = {
      {ScalerKind::kSharp, 320, 200, 640, 480},      // twice as wide
      {ScalerKind::kNearest, 320, 200, 640, 480},    // the same through the nearest scaler
      {ScalerKind::kSharp, 640, 400, 1280, 960},     // the text mode, twice
      {ScalerKind::kSharp, 320, 200, 1001, 751},     // 3 across, blended columns, odd width
      {ScalerKind::kSharp, 320, 200, 1920, 1080},    // runs of 4 and 5 columns, rows blended
      {ScalerKind::kNearest, 320, 200, 1920, 1080},  // the same runs, none blended
      {ScalerKind::kSharp, 320, 200, 2560, 1440},    // 6 across and 7.2 down
      {ScalerKind::kSharp, 320, 200, 1283, 963},     // 4 across and a blend, odd sizes
      {ScalerKind::kSharp, 320, 200, 333, 251},      // nearly 1:1
      {ScalerKind::kNearest, 320, 200, 1283, 963},   // uneven runs
      {ScalerKind::kSharp, 320, 200, 103, 77},       // smaller than the source
      {ScalerKind::kNearest, 320, 200, 103, 77},
      {ScalerKind::kSharp, 7, 5, 45, 35},  // a picture narrower than any vector
  };
  std::mt19937 random(25);
  uint32_t lut[256];
  for (uint32_t& colour : lut) colour = random();  // all four bytes in use
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " to " +
                 std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.kind == ScalerKind::kSharp ? " sharp" : " nearest"));
    const std::vector<uint8_t> source = Runs(c.sourceWidth, c.sourceHeight, random);
    const size_t size = static_cast<size_t>(c.width) * c.height;
    std::vector<uint32_t> expected(size, 0xDEADBEEF), out(size, 0xDEADBEEF);
    {
      const LoopsInUse plain(VectorLoops::kPlain);
      ScaleIndexed(c.kind, source.data(), c.sourceWidth, c.sourceHeight, lut, kBorder,
                   {expected.data(), c.width, c.height, c.width});
    }
    ScaleIndexed(c.kind, source.data(), c.sourceWidth, c.sourceHeight, lut, kBorder,
                 {out.data(), c.width, c.height, c.width});
    auto same = [&] {
      size_t i = 0;
      while (i < size && out[i] == expected[i]) ++i;
      if (i == size) return true;
      ADD_FAILURE() << "first difference at " << i % c.width << "," << i / c.width;
      return false;
    };
    if (!same()) continue;
    Scaler scaler;
    scaler.Configure(c.kind, c.sourceWidth, c.sourceHeight, c.width, c.height);
    const ScaleTarget target{out.data(), c.width, c.height, c.width};
    for (int piece = 0; piece < 40; ++piece) {
      const int areaWidth = scaler.AreaWidth(), areaHeight = scaler.AreaHeight();
      const int left = static_cast<int>(random() % areaWidth);
      const int right = std::min(areaWidth, left + 1 + static_cast<int>(random() % 70));
      const int top = static_cast<int>(random() % areaHeight);
      const int bottom = std::min(areaHeight, top + 1 + static_cast<int>(random() % 9));
      for (int y = top; y < bottom; ++y)
        std::fill_n(&out[static_cast<size_t>(scaler.AreaY() + y) * c.width + scaler.AreaX() + left],
                    right - left, 0xDEADBEEF);
      scaler.DrawRows(source.data(), lut, target, top, bottom, left, right);
      SCOPED_TRACE("rows " + std::to_string(top) + "-" + std::to_string(bottom) + ", columns " +
                   std::to_string(left) + "-" + std::to_string(right));
      if (!same()) break;
    }
  }
}

// Every column the row comparison leaves out must be one that did not change; the vector
// loop marks exactly the columns the plain one does. Widths around the vector's 16 bytes and
// the bitmap's 64 bits.
TEST_P(FrameRowsTest, EveryChangedColumnIsMarked) {
  std::mt19937 random(7);
  for (const int width : {1, 15, 16, 17, 63, 64, 65, 100, 129, 321}) {
    SCOPED_TRACE("width " + std::to_string(width));
    constexpr int kHeight = 6;
    std::vector<uint8_t> pixels = Runs(width, kHeight, random);
    uint8_t rgb[768];
    for (uint8_t& component : rgb) component = static_cast<uint8_t>(random());
    FrameRows rows, plainRows;
    auto compare = [&](int firstDrawn, int lastDrawn) {
      rows.Compare(pixels.data(), width, kHeight, firstDrawn, lastDrawn, rgb);
      const LoopsInUse plain(VectorLoops::kPlain);
      plainRows.Compare(pixels.data(), width, kHeight, firstDrawn, lastDrawn, rgb);
    };
    compare(0, kHeight - 1);
    for (int frame = 0; frame < 30; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      const std::vector<uint8_t> before = pixels;
      // A few pixels drawn anew in rows 1 to 4 (a pixel drawn in its own colour changes
      // nothing), and a few neighbouring registers recoloured.
      for (int i = random() % 4; i > 0; --i)
        pixels[(1 + random() % 4) * width + random() % width] = static_cast<uint8_t>(random());
      bool recoloured[256] = {};
      const int first = random() % 256;
      for (int i = first; i < std::min(256, first + static_cast<int>(random() % 4)); ++i) {
        rgb[3 * i + random() % 3] ^= 0x20;
        recoloured[i] = true;
      }
      compare(1, 4);
      ASSERT_EQ(rows.changed(), plainRows.changed());
      for (int y = 0; y < kHeight; ++y) {
        if (!rows.changed()[y]) {
          for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            ASSERT_TRUE(pixels[i] == before[i] && !recoloured[pixels[i]])
                << "row " << y << " left out, column " << x << " changed";
          }
          continue;
        }
        const uint64_t* columns = rows.columns(y);
        ASSERT_TRUE(std::equal(columns, columns + rows.words(), plainRows.columns(y)))
            << "row " << y;
        for (int x = 0; x < width; ++x) {
          const size_t i = static_cast<size_t>(y) * width + x;
          if (pixels[i] != before[i] || recoloured[pixels[i]]) {
            ASSERT_TRUE(columns[x / 64] >> (x % 64) & 1) << "row " << y << ", column " << x;
          }
        }
      }
    }
  }
}

// The window draws only what changed; after every change the surface must hold what drawing
// the whole picture gives, and a change must cost only the pixels that show it.
TEST_P(FramePainterTest, ChangedPixelsAloneGiveTheWholePicture) {
  struct Case {
    ScalerKind kind;
    int width, height;
  };
  for (const Case c : {Case{ScalerKind::kSharp, 1000, 700}, Case{ScalerKind::kNearest, 640, 480},
                       Case{ScalerKind::kSharp, 1920, 1080}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Colour i is register i: a distinct value for each.
    std::vector<uint8_t> pixels(320 * 200, 0);
    uint8_t rgb[768];
    for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 3);
    std::vector<uint32_t> surface(static_cast<size_t>(c.width) * c.height, 0xDEADBEEF);
    const ScaleTarget target{surface.data(), c.width, c.height, c.width};
    FramePainter painter;
    std::vector<PaintedRect> painted;
    // The area painted, in target pixels. Pixels changed only in rows firstDrawn to lastDrawn;
    // a frame that only recolours tells no rows at all.
    auto paint = [&](bool whole, int firstDrawn = 0, int lastDrawn = 199) {
      uint32_t lut[256];
      for (int i = 0; i < 256; ++i)
        lut[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
      const bool drawn = painter.Paint(c.kind, pixels.data(), 320, 200, firstDrawn, lastDrawn, rgb,
                                       lut, 0, target, whole, painted);
      std::vector<uint32_t> expected(surface.size());
      ScaleIndexed(c.kind, pixels.data(), 320, 200, lut, 0,
                   {expected.data(), c.width, c.height, c.width});
      EXPECT_EQ(surface, expected);
      int area = 0;
      for (const PaintedRect& rect : painted) area += rect.width * rect.height;
      return drawn ? area : 0;
    };
    EXPECT_EQ(paint(false), c.width * c.height) << "the first picture is drawn whole";
    EXPECT_EQ(paint(false, 200, -1), 0) << "nothing changed";
    // The most target pixels one source pixel reaches, blends included: a few more than the
    // scale.
    int cellWidth = 0, cellHeight = 0, from, to;
    for (int x = 0; x < 320; ++x) {
      painter.scaler().TargetColumns(x, x, from, to);
      cellWidth = std::max(cellWidth, to - from);
    }
    for (int y = 0; y < 200; ++y) {
      painter.scaler().TargetRows(y, y, from, to);
      cellHeight = std::max(cellHeight, to - from);
    }
    EXPECT_LE(cellWidth, painter.scaler().AreaWidth() / 320 + 3);
    EXPECT_LE(cellHeight, painter.scaler().AreaHeight() / 200 + 3);
    const int cell = cellWidth * cellHeight;
    // A pixel in each of two rows one apart (they meet in a blended row), one in the corner.
    pixels[50 * 320 + 10] = 9, pixels[52 * 320 + 300] = 10, pixels[199 * 320 + 319] = 11;
    EXPECT_LE(paint(false, 50, 199), 3 * cell);
    // A register that only row 120 uses, and one that no pixel uses.
    std::memset(&pixels[120 * 320], 12, 320);
    paint(false, 120, 120);
    rgb[3 * 12] ^= 0x55, rgb[3 * 200 + 1] ^= 0x55;
    EXPECT_LE(paint(false, 200, -1), 320 * cell) << "only the row that shows the register";
    rgb[3 * 200 + 2] ^= 0x55;
    EXPECT_EQ(paint(false, 200, -1), 0) << "a register nobody shows";
    // A register shown by two short words of a row far apart: two pieces of that row.
    std::memset(&pixels[160 * 320 + 20], 14, 11);
    std::memset(&pixels[160 * 320 + 250], 14, 11);
    paint(false, 160, 160);
    rgb[3 * 14 + 1] ^= 0x55;
    EXPECT_LE(paint(false, 200, -1), 2 * 11 * cell);
    EXPECT_EQ(painted.size(), 2u);
    // A stroke below one of the two words makes only that word's part taller.
    pixels[161 * 320 + 25] = 14;
    paint(false, 161, 161);
    rgb[3 * 14 + 1] ^= 0x55;
    paint(false, 200, -1);
    ASSERT_EQ(painted.size(), 2u);
    painter.scaler().TargetRows(160, 161, from, to);
    EXPECT_EQ(painted[0].height, to - from);
    painter.scaler().TargetRows(160, 160, from, to);
    EXPECT_EQ(painted[1].height, to - from) << "the word without the stroke";
    // A block across many rows, then the whole background's colour.
    for (int y = 30; y < 140; ++y) std::memset(&pixels[y * 320 + 40], 13, 100);
    EXPECT_LE(paint(false, 30, 139), 110 * 100 * cell);
    rgb[0] ^= 0x33;
    paint(false, 200, -1);
    EXPECT_EQ(paint(true), c.width * c.height) << "asked for whole";
  }
}
}  // namespace

namespace {
// A run of frames of the kind the screens give, each painted over the last: registers pulsing
// under scattered text, a few pixels redrawn, both at once. At sizes that are no whole multiple
// of the picture every seam between rows and columns is a blend, and a piece drawn too narrow,
// too short or from a stale row shows as a wrong pixel.
TEST_P(FramePainterTest, FramesPaintedOverEachOtherEndAsTheLastPictureWhole) {
  struct Case {
    ScalerKind kind;
    int width, height;
  };
  for (const Case c : {Case{ScalerKind::kSharp, 997, 601}, Case{ScalerKind::kSharp, 401, 263},
                       Case{ScalerKind::kNearest, 643, 487}, Case{ScalerKind::kNearest, 251, 173},
                       Case{ScalerKind::kSharp, 1443, 1085}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.kind == ScalerKind::kSharp ? " sharp" : " nearest"));
    std::mt19937 random(c.width * 7 + c.height);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Background in colours 0 to 7; ten lines of sparse text, line k in colour 30 + k.
    std::vector<uint8_t> pixels(320 * 200);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(below(8));
    for (int line = 0; line < 10; ++line)
      for (int y = 50 + 13 * line; y < 57 + 13 * line; ++y)
        for (int x = 20; x < 300; ++x)
          if (below(3) == 0) pixels[y * 320 + x] = static_cast<uint8_t>(30 + line);
    uint8_t rgb[768];
    for (uint8_t& component : rgb) component = static_cast<uint8_t>(below(256));
    std::vector<uint32_t> surface(static_cast<size_t>(c.width) * c.height);
    std::vector<uint32_t> expected(surface.size());
    const ScaleTarget target{surface.data(), c.width, c.height, c.width};
    FramePainter painter;
    std::vector<PaintedRect> painted;
    for (int frame = 0; frame < 16; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      int firstDrawn = 200, lastDrawn = -1;
      if (frame > 0 && frame % 3 != 1)
        for (int line = 0; line < 10; ++line)
          if (below(2)) rgb[3 * (30 + line) + below(3)] = static_cast<uint8_t>(below(256));
      if (frame > 0 && frame % 3 != 0)
        for (int i = 0; i < 5; ++i) {
          const int y = below(200), x = below(320);
          pixels[y * 320 + x] = static_cast<uint8_t>(below(2) ? below(8) : 30 + below(10));
          firstDrawn = std::min(firstDrawn, y), lastDrawn = std::max(lastDrawn, y);
        }
      uint32_t lut[256];
      for (int i = 0; i < 256; ++i)
        lut[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
      painter.Paint(c.kind, pixels.data(), 320, 200, frame ? firstDrawn : 0,
                    frame ? lastDrawn : 199, rgb, lut, kBorder, target, false, painted);
      ScaleIndexed(c.kind, pixels.data(), 320, 200, lut, kBorder,
                   {expected.data(), c.width, c.height, c.width});
      const auto wrong = std::mismatch(surface.begin(), surface.end(), expected.begin());
      ASSERT_TRUE(wrong.first == surface.end())
          << "first wrong pixel at x " << (wrong.first - surface.begin()) % c.width << " y "
          << (wrong.first - surface.begin()) / c.width;
    }
  }
}
}  // namespace
