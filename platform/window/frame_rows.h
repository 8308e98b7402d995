// Which rows of an indexed picture look different from the picture seen last: rows with other
// pixels, and rows that use a colour whose value changed. Each row keeps the set of the colours
// it uses, so a frame that only changes colour registers costs just the rows that show them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class FrameRows {
 public:
  // Compares the picture with the last one and keeps it; every row counts as changed the first
  // time, after Forget() and when the size changed. changed() then tells the rows.
  void Compare(const uint8_t* pixels, int width, int height, const uint8_t rgb[768]);
  void Forget() { width_ = 0; }
  // One flag a row: 1 when it changed.
  const std::vector<uint8_t>& changed() const { return changed_; }
  bool any() const { return any_; }

 private:
  using ColourSet = std::array<uint64_t, 4>;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint8_t rgb_[768] = {};
  std::vector<ColourSet> uses_;
  std::vector<uint8_t> changed_;
  bool any_ = false;
};
