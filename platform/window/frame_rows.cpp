#include "platform/window/frame_rows.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/window/vector_loops.h"

namespace {
// Sets the bit of every column whose pixel changed or shows a colour from lowest to highest.
// The colours changed in a frame are mostly a few neighbours (a fade, a pulse): a colour in
// between that did not change costs a few pixels drawn again, far less than a test for each.
// A row not drawn since the last frame is its kept copy: only its colours are looked at.
void MarkColumns(const uint8_t* row, const uint8_t* kept, bool drawn, int width, int lowest,
                 int highest, uint64_t* columns) {
  const bool any = highest >= lowest;
  const auto low = static_cast<uint8_t>(any ? lowest : 0);
  const auto span = static_cast<uint8_t>(any ? highest - lowest : 0);
  auto marked = [&](int x) -> uint64_t {
    return (drawn && row[x] != kept[x]) || (any && static_cast<uint8_t>(row[x] - low) <= span);
  };
  std::fill(columns, columns + (width + 63) / 64, 0);
  int x = 0;
#if defined(__SSE2__)
  const int vectorEnd = ActiveVectorLoops() >= VectorLoops::kSse2 ? width : 0;
  const __m128i lows = _mm_set1_epi8(static_cast<char>(low));
  const __m128i spans = _mm_set1_epi8(static_cast<char>(span));
  for (; x + 16 <= vectorEnd; x += 16) {
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i shifted = _mm_sub_epi8(now, lows);
    const int changed =
        drawn ? ~_mm_movemask_epi8(_mm_cmpeq_epi8(
                    now, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + x)))) &
                    0xFFFF
              : 0;
    const int shown =
        any ? _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(shifted, spans), shifted)) : 0;
    columns[x / 64] |= static_cast<uint64_t>(changed | shown) << (x % 64);
  }
#endif
  for (; x < width; ++x) columns[x / 64] |= marked(x) << (x % 64);
}
}  // namespace

void FrameRows::Compare(const uint8_t* pixels, int width, int height, int firstDrawn, int lastDrawn,
                        const uint8_t rgb[768]) {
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
  int lowest = 256, highest = -1;  // the recoloured registers lie in between
  for (int i = 0; i < 256; ++i) {
    if (std::memcmp(rgb + 3 * i, rgb_ + 3 * i, 3) == 0) continue;
    recoloured[i / 64] |= uint64_t{1} << (i % 64);
    lowest = std::min(lowest, i), highest = i;
  }
  std::memcpy(rgb_, rgb, sizeof rgb_);
  any_ = whole;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * width;
    uint8_t* kept = pixels_.data() + static_cast<size_t>(y) * width;
    uint64_t* columns = columns_.data() + static_cast<size_t>(y) * words_;
    ColourSet& uses = uses_[y];
    const bool drawn =
        whole || (y >= firstDrawn && y <= lastDrawn && std::memcmp(row, kept, width) != 0);
    const bool recolouredHere = (uses[0] & recoloured[0]) || (uses[1] & recoloured[1]) ||
                                (uses[2] & recoloured[2]) || (uses[3] & recoloured[3]);
    changed_[y] = drawn || recolouredHere;
    if (!changed_[y]) continue;
    any_ = true;
    if (whole) {
      std::fill(columns, columns + words_, ~uint64_t{0});
      for (int x = 0; x < width; ++x) uses[row[x] / 64] |= uint64_t{1} << (row[x] % 64);
      continue;
    }
    MarkColumns(row, kept, drawn, width, lowest, highest, columns);
    if (drawn) {
      std::memcpy(kept, row, width);
      uses = {};
      for (int x = 0; x < width; ++x) uses[row[x] / 64] |= uint64_t{1} << (row[x] % 64);
    }
  }
}
