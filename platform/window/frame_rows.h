// Which parts of an indexed picture look different from the picture seen last: pixels that
// changed, and pixels whose colour register changed value. Each row keeps the set of the
// colours it uses, so a frame that only changes colour registers costs just the rows that show
// them, and within those rows the columns of the pixels concerned are marked.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class FrameRows {
 public:
  // Compares the picture with the last one and keeps it; everything counts as changed the
  // first time, after Forget() and when the size changed. Pixels are looked at only in rows
  // firstDrawn to lastDrawn: the others are known to be the same. changed() then tells the
  // rows and columns() the changed columns of a changed row.
  void Compare(const uint8_t* pixels, int width, int height, int firstDrawn, int lastDrawn,
               const uint8_t rgb[768]);
  void Forget() { width_ = 0; }
  // One flag a row: 1 when it changed.
  const std::vector<uint8_t>& changed() const { return changed_; }
  bool any() const { return any_; }
  // A changed row's columns, one bit each (bit x % 64 of word x / 64), words() words.
  const uint64_t* columns(int row) const { return columns_.data() + size_t(row) * words_; }
  int words() const { return words_; }
  // The picture last compared, as it was kept: width() x height() pixels and its colours.
  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* pixels() const { return pixels_.data(); }
  const uint8_t* rgb() const { return rgb_; }

 private:
  using ColourSet = std::array<uint64_t, 4>;
  int width_ = 0, height_ = 0, words_ = 0;
  std::vector<uint8_t> pixels_;
  uint8_t rgb_[768] = {};
  std::vector<ColourSet> uses_;
  std::vector<uint8_t> changed_;
  std::vector<uint64_t> columns_;
  bool any_ = false;
};
