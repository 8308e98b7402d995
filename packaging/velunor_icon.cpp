// The desktop icon, cut from the game's own title picture: the turquoise stone tumbling
// through the evening sky. Run by the build: velunor_icon velunor.dat SIZE out.png, or out.cpp
// for the window's icon, compiled into the program.
//
// The picture is read straight from its record in velunor.dat (palette of 6-bit registers,
// then the screen image), so the icon always shows the art the game ships with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/resource_regions.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kImageHeaderBytes = 4;  // width-1 and height-1 as 16-bit words

// The stone in the title picture, with a little sky around it. On a 4:3 screen a pixel of
// 320 x 200 is 1.2 times as tall as it is wide, so 48 x 40 pixels look square, and the
// stone keeps the shape it had on the monitor.
constexpr int kCropX = 1;
constexpr int kCropY = 39;
constexpr int kCropWidth = 48;
constexpr int kCropHeight = 40;

// Each icon pixel averages 4 x 4 samples: the picture's hard pixel edges stay visible but
// do not jitter where the scale is not a whole number.
constexpr int kSamples = 4;

// Coverage of a rounded square of the given corner radius at (x, y), with a one-pixel
// soft edge, so the tile sits well on any panel.
double TileCoverage(double x, double y, double size, double radius) {
  const double cx = std::clamp(x, radius, size - radius);
  const double cy = std::clamp(y, radius, size - radius);
  const double distance = std::hypot(x - cx, y - cy);
  return std::clamp(radius - distance + 0.5, 0.0, 1.0);
}

// The pixels as a C++ source: the window sets its icon without a file at run time.
bool WriteIconSource(const char* path, int size, const std::vector<uint8_t>& rgba) {
  FILE* out = std::fopen(path, "w");
  if (!out) return false;
  std::fprintf(out,
               "// Made by velunor_icon from the title picture: %d x %d, RGBA.\n"
               "extern const int kWindowIconSize = %d;\n"
               "extern const unsigned char kWindowIconRgba[] = {",
               size, size, size);
  for (size_t i = 0; i < rgba.size(); ++i)
    std::fprintf(out, "%s%u,", i % 16 == 0 ? "\n" : "", static_cast<unsigned>(rgba[i]));
  std::fprintf(out, "\n};\n");
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: velunor_icon velunor.dat SIZE out.png|out.cpp\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "velunor_icon: size %s out of range\n", argv[2]);
    return 2;
  }
  std::ifstream data(argv[1], std::ios::binary);
  std::vector<uint8_t> record(kPictureRecordBytes);
  data.seekg(PictureOffset(1));
  data.read(reinterpret_cast<char*>(record.data()), record.size());
  if (!data) {
    std::fprintf(stderr, "velunor_icon: cannot read the title picture from %s\n", argv[1]);
    return 1;
  }
  const uint8_t* palette = record.data();
  const uint8_t* pixels = record.data() + kPaletteBytes + kImageHeaderBytes;

  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  const double radius = size / 8.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const int px = kCropX + ((x * kSamples + sx) * kCropWidth) / (size * kSamples);
          const int py = kCropY + ((y * kSamples + sy) * kCropHeight) / (size * kSamples);
          const uint8_t index = pixels[py * kWidth + px];
          for (int c = 0; c < 3; ++c) sum[c] += WidenColourRegister(palette[3 * index + c]);
        }
      }
      uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / (kSamples * kSamples));
      out[3] =
          static_cast<uint8_t>(std::lround(255 * TileCoverage(x + 0.5, y + 0.5, size, radius)));
    }
  }
  static_assert(kCropX + kCropWidth <= kWidth && kCropY + kCropHeight <= kHeight);
  const std::string out = argv[3];
  const bool source = out.size() > 4 && out.compare(out.size() - 4, 4, ".cpp") == 0;
  if (!(source ? WriteIconSource(argv[3], size, rgba)
               : WriteTrueColourPng(argv[3], size, size, rgba.data(), true))) {
    std::remove(argv[3]);  // a half-written icon must not pass for a built one
    std::fprintf(stderr, "velunor_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
