#include "platform/window/scaler.h"

#include <algorithm>
#include <cstring>
#include <vector>

void FitAspect(int width, int height, int& x, int& y, int& w, int& h) {
  w = width;
  h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  x = (width - w) / 2;
  y = (height - h) / 2;
}

void ScaleIndexed(const uint8_t* source, int sourceWidth, int sourceHeight, const uint32_t lut[256],
                  uint32_t border, const ScaleTarget& target) {
  int ax, ay, aw, ah;
  FitAspect(target.width, target.height, ax, ay, aw, ah);
  // Nearest pixel, sampled at the centre of each target pixel, so every source pixel gets a
  // whole number of target pixels: crisp, at worst one pixel wider than its neighbour.
  static std::vector<int> columns;
  columns.resize(std::max(aw, 0));
  for (int x = 0; x < aw; ++x)
    columns[x] = static_cast<int>((2LL * x + 1) * sourceWidth / (2LL * aw));
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = target.pixels + static_cast<size_t>(y) * target.pitch;
    if (y < ay || y >= ay + ah) {
      std::fill(row, row + target.width, border);
      continue;
    }
    std::fill(row, row + ax, border);
    std::fill(row + ax + aw, row + target.width, border);
    const int sy = static_cast<int>((2LL * (y - ay) + 1) * sourceHeight / (2LL * ah));
    // Rows that show the same source row as the one above are copied whole.
    if (y > ay && sy == static_cast<int>((2LL * (y - 1 - ay) + 1) * sourceHeight / (2LL * ah))) {
      std::memcpy(row + ax, row - target.pitch + ax, sizeof(uint32_t) * aw);
      continue;
    }
    const uint8_t* in = source + static_cast<size_t>(sy) * sourceWidth;
    uint32_t* out = row + ax;
    for (int x = 0; x < aw; ++x) out[x] = lut[in[columns[x]]];
  }
}
