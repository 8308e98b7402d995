// A headless shot enlarged as the native window enlarges it, for the browser tests to hold
// against the page's screen:
//   velunor_enlarge_shot SHOT.png WIDTH HEIGHT OUT.png
// OUT.png is WIDTH x HEIGHT, true colour, borders black, drawn by the window's own scaler.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/png_file.h"
#include "platform/window/scaler.h"
#include "tests/support/reference_images.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SHOT.png WIDTH HEIGHT OUT.png\n", argv[0]);
    return 2;
  }
  IndexedImage shot;
  if (!ReadIndexedPng(argv[1], shot)) {
    std::fprintf(stderr, "%s: not an indexed PNG\n", argv[1]);
    return 1;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  if (width < 4 || height < 3 || width > 16384 || height > 16384) {
    std::fprintf(stderr, "no target of %s x %s\n", argv[2], argv[3]);
    return 2;
  }
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i)
    lut[i] = uint32_t{WidenColourRegister(shot.registers[3 * i])} << 16 |
             uint32_t{WidenColourRegister(shot.registers[3 * i + 1])} << 8 |
             WidenColourRegister(shot.registers[3 * i + 2]);
  std::vector<uint32_t> scaled(static_cast<size_t>(width) * height);
  ScaleIndexed(ScalerKind::kSharp, shot.pixels.data(), shot.width, shot.height, lut, 0,
               {scaled.data(), width, height, width});
  std::vector<uint8_t> rgb(scaled.size() * 3);
  for (size_t i = 0; i < scaled.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(scaled[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(scaled[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(scaled[i]);
  }
  if (!WriteTrueColourPng(argv[4], width, height, rgb.data(), false)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[4]);
    return 1;
  }
  return 0;
}
