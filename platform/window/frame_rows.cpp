#include "platform/window/frame_rows.h"

#include <algorithm>
#include <cstring>

namespace {
bool Contains(const std::array<uint64_t, 4>& set, uint8_t colour) {
  return (set[colour / 64] >> (colour % 64)) & 1;
}
}  // namespace

void FrameRows::Compare(const uint8_t* pixels, int width, int height, const uint8_t rgb[768]) {
  const bool whole = width != width_ || height != height_;
  if (whole) {
    width_ = width, height_ = height;
    words_ = (width + 63) / 64;
    pixels_.assign(pixels, pixels + static_cast<size_t>(width) * height);
    uses_.assign(height, ColourSet{});
    changed_.assign(height, 1);
    columns_.assign(static_cast<size_t>(height) * words_, 0);
  }
  ColourSet recoloured{};
  for (int i = 0; i < 256; ++i)
    if (std::memcmp(rgb + 3 * i, rgb_ + 3 * i, 3) != 0)
      recoloured[i / 64] |= uint64_t{1} << (i % 64);
  std::memcpy(rgb_, rgb, sizeof rgb_);
  any_ = whole;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * width;
    uint8_t* kept = pixels_.data() + static_cast<size_t>(y) * width;
    uint64_t* columns = columns_.data() + static_cast<size_t>(y) * words_;
    ColourSet& uses = uses_[y];
    const bool drawn = whole || std::memcmp(row, kept, width) != 0;
    const bool recolouredHere = (uses[0] & recoloured[0]) || (uses[1] & recoloured[1]) ||
                                (uses[2] & recoloured[2]) || (uses[3] & recoloured[3]);
    changed_[y] = drawn || recolouredHere;
    if (!changed_[y]) continue;
    any_ = true;
    std::fill(columns, columns + words_, whole ? ~uint64_t{0} : 0);
    if (whole) {
      for (int x = 0; x < width; ++x) uses[row[x] / 64] |= uint64_t{1} << (row[x] % 64);
      continue;
    }
    for (int x = 0; x < width; ++x)
      if (row[x] != kept[x] || Contains(recoloured, row[x]))
        columns[x / 64] |= uint64_t{1} << (x % 64);
    if (drawn) {
      std::memcpy(kept, row, width);
      uses = {};
      for (int x = 0; x < width; ++x) uses[row[x] / 64] |= uint64_t{1} << (row[x] % 64);
    }
  }
}
