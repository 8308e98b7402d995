/*
 * Renders the regions of a finished resource file into PNG images. Bytes are read straight at
 * their region offsets, turned into palette entries of three 6-bit values, widened and stored by
 * Canvas::Put, and written out by WritePng. The pictures bring their own palettes, the cells and
 * stones share the standard one, and the logo computes its colours. The offsets are used without a
 * size check, so the file passed in must hold the whole of these regions.
 */
#include "tools/resources/previews.h"

#include <stdexcept>

#include "platform/png_file.h"
#include "platform/resource_regions.h"
#include "tools/resources/sources.h"

namespace {
struct Canvas {
  int width, height;
  std::vector<uint8_t> rgb;
  Canvas(int w, int h) : width(w), height(h), rgb(size_t(w) * h * 3, 0) {}
  // Colour of a 6-bit palette entry, widened the way the screenshots do it.
  void Put(int x, int y, const uint8_t* entry) {
    // Pixels beyond an edge are dropped, so a block may hang over the canvas without writing
    // outside rgb.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    for (int k = 0; k < 3; ++k)
      rgb[(size_t(y) * width + x) * 3 + k] = WidenColourRegister(entry[k]);
  }
  void Block(int x, int y, int scale, const uint8_t* entry) {
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx) Put(x + dx, y + dy, entry);
  }
  void Fill(const uint8_t* entry) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Put(x, y, entry);
  }
};

void WritePng(const std::string& path, const Canvas& canvas) {
  if (!WriteTrueColourPng(path, canvas.width, canvas.height, canvas.rgb.data(), false))
    throw std::runtime_error(path + ": cannot be written");
}

// Images count from 1. The 4 bytes passed over are the two size words that ReadCellImages puts
// before the 56 pixels.
const uint8_t* Cell(const std::vector<uint8_t>& file, int image) {
  return file.data() + kCellImagesOffset + (image - 1) * kCellImageBytes + 4;
}

// A pixel is a palette index and pal holds three bytes per entry, hence the factor 3: pixel 25
// takes its colour from bytes 75 to 77.
void DrawCell(Canvas& canvas, const std::vector<uint8_t>& file, const std::vector<uint8_t>& pal,
              int image, int x, int y, int scale) {
  const uint8_t* pixels = Cell(file, image);
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 8; ++column)
      canvas.Block(x + column * scale, y + row * scale, scale, &pal[pixels[row * 8 + column] * 3]);
}

// Each picture as the screen shows it, doubled.
void PicturePreviews(const std::string& dir, const std::vector<uint8_t>& file) {
  for (uint32_t n = 1; n <= kPictureCount; ++n) {
    const uint8_t* record = file.data() + PictureOffset(n);
    // The pixels index the palette at the start of the same record; 4 bytes lie between the two.
    const uint8_t* pixels = record + kPaletteBytes + 4;
    Canvas canvas(640, 400);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) canvas.Block(2 * x, 2 * y, 2, &record[pixels[y * 320 + x] * 3]);
    WritePng(dir + "/picture" + std::to_string(n) + ".png", canvas);
  }
}

// The seven cells large, and below them a patch of field with settled cells side by side,
// to see how neighbours meet.
void CellPreview(const std::string& dir, const std::vector<uint8_t>& file,
                 const std::vector<uint8_t>& pal) {
  constexpr int kBig = 12, kSmall = 4;
  Canvas canvas(7 * (8 * kBig + 12) + 12, 7 * kBig + 24 + 7 * 8 * kSmall + 12);
  // Byte 3 is where entry 1 begins, the field's background, not entry 3.
  canvas.Fill(&pal[3]);
  for (int image = 1; image <= 7; ++image)
    DrawCell(canvas, file, pal, image, 12 + (image - 1) * (8 * kBig + 12), 12, kBig);
  const int top = 7 * kBig + 24;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 20; ++column) {
      // The remainder runs from 0 to 8, and 0 and 8 leave a gap. Row 1, column 2 gives 7 + 6 + 1 =
      // 14, so cell 5. The top three rows also leave every fifth column empty.
      const int image = (row * 7 + column * 3 + row * column / 2) % 9;
      if (image >= 1 && image <= 7 && (row > 2 || column % 5 != 0))
        DrawCell(canvas, file, pal, image, 12 + column * 8 * kSmall, top + row * 7 * kSmall,
                 kSmall);
    }
  WritePng(dir + "/cells.png", canvas);
}

// Every stone in its four orientations, each in its 4 x 4 box on the field's background.
void StonePreview(const std::string& dir, const std::vector<uint8_t>& file,
                  const std::vector<uint8_t>& pal) {
  constexpr int kScale = 3, kBoxWidth = 4 * 8 * kScale, kBoxHeight = 4 * 7 * kScale, kGap = 10;
  const uint8_t black[3] = {0, 0, 0};
  Canvas canvas(kGap + 4 * (kBoxWidth + kGap), kGap + 14 * (kBoxHeight + kGap));
  canvas.Fill(black);
  for (int kind = 1; kind <= 14; ++kind)
    for (int o = 0; o < 4; ++o) {
      const int x0 = kGap + o * (kBoxWidth + kGap), y0 = kGap + (kind - 1) * (kBoxHeight + kGap);
      for (int y = 0; y < kBoxHeight; ++y)
        for (int x = 0; x < kBoxWidth; ++x) canvas.Put(x0 + x, y0 + y, &pal[3]);
      // A stone takes 64 bytes, 16 for each orientation, and a 0 byte marks a filled square. Stone
      // 2 in its third orientation starts at 64 + 32 = 96. There are seven cell images for
      // fourteen stones, so stone 8 starts again with cell 1.
      const uint8_t* shape = file.data() + kStoneShapesOffset + (kind - 1) * 64 + o * 16;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
          if (shape[r * 4 + c] == 0)
            DrawCell(canvas, file, pal, (kind - 1) % 7 + 1, x0 + c * 8 * kScale,
                     y0 + r * 7 * kScale, kScale);
    }
  WritePng(dir + "/stones.png", canvas);
}

// The logo as the intro leaves it: on every second row from 62, at x 56, each row in the
// colour of its ramp entry after the rotation, near white at the top to dark red below.
void LogoPreview(const std::string& dir, const std::vector<uint8_t>& file) {
  constexpr int kScale = 3;
  Canvas canvas(320 * kScale, 200 * kScale);
  for (uint32_t r = 1; r <= kLogoRows; ++r) {
    // Over 29 rows t runs from 0 to 28, taking the colour from 56, 56, 56 to 28, 0, 0. One more
    // row would make 56 - 2t negative, and the cast would wrap it to 254.
    const int t = static_cast<int>(r) - 1;
    const uint8_t colour[3] = {static_cast<uint8_t>(56 - t), static_cast<uint8_t>(56 - 2 * t),
                               static_cast<uint8_t>(56 - 2 * t)};
    for (uint32_t c = 1; c <= kLogoColumns; ++c)
      if (file[kLogoOffset + (r - 1) * kLogoColumns + (c - 1)] == 2)
        canvas.Block((55 + c) * kScale, (60 + 2 * r) * kScale, kScale, colour);
  }
  WritePng(dir + "/logo.png", canvas);
}
}  // namespace

// The images are written one after another, so an exception from WritePng leaves those already
// finished in dir.
void WritePreviews(const std::string& dir, const std::vector<uint8_t>& resourceFile) {
  const std::vector<uint8_t> pal = StandardColours();
  PicturePreviews(dir, resourceFile);
  CellPreview(dir, resourceFile, pal);
  StonePreview(dir, resourceFile, pal);
  LogoPreview(dir, resourceFile);
}
