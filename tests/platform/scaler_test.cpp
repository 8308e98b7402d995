// The window's scaling on its own: whole pictures against reference PNGs, and pictures drawn
// change by change against the same picture drawn whole.
#include "platform/window/scaler.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/window/frame_painter.h"
#include "tests/support/reference_images.h"

namespace {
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

TEST(ScalerTest, WholePicturesMatchTheirReferences) {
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
      ASSERT_TRUE(WriteTrueColourPng(path, c.width, c.height, rgb.data(), false));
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

// The window draws only what changed; after every change the surface must hold what drawing
// the whole picture gives, and a change must cost only the pixels that show it.
TEST(FramePainterTest, ChangedPixelsAloneGiveTheWholePicture) {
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
    // A block across many rows, then the whole background's colour.
    for (int y = 30; y < 140; ++y) std::memset(&pixels[y * 320 + 40], 13, 100);
    EXPECT_LE(paint(false, 30, 139), 110 * 100 * cell);
    rgb[0] ^= 0x33;
    paint(false, 200, -1);
    EXPECT_EQ(paint(true), c.width * c.height) << "asked for whole";
  }
}
}  // namespace
