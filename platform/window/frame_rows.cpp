#include "platform/window/frame_rows.h"

#include <cstring>

void FrameRows::Compare(const uint8_t* pixels, int width, int height, const uint8_t rgb[768]) {
  const bool whole = width != width_ || height != height_;
  if (whole) {
    width_ = width, height_ = height;
    pixels_.assign(pixels, pixels + static_cast<size_t>(width) * height);
    uses_.assign(height, ColourSet{});
    changed_.assign(height, 1);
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
    ColourSet& uses = uses_[y];
    bool redrawn = whole || std::memcmp(row, kept, width) != 0;
    if (redrawn) {
      std::memcpy(kept, row, width);
      uses = {};
      for (int x = 0; x < width; ++x) uses[row[x] / 64] |= uint64_t{1} << (row[x] % 64);
    }
    redrawn = redrawn || (uses[0] & recoloured[0]) || (uses[1] & recoloured[1]) ||
              (uses[2] & recoloured[2]) || (uses[3] & recoloured[3]);
    changed_[y] = redrawn;
    any_ = any_ || redrawn;
  }
}
