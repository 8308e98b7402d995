#include "platform/window/frame_painter.h"

#include <algorithm>
#include <bit>

namespace {
// Changed columns closer than this are sent as one piece: a piece costs the window system
// more than a few pixels do. A band of rows in more pieces than kMostPieces goes as one.
constexpr int kJoinGap = 12;
constexpr size_t kMostPieces = 8;

// The changed columns of a band of rows, as pieces from left to right.
void Pieces(const uint64_t* columns, int width, std::vector<ColumnPiece>& pieces) {
  pieces.clear();
  for (int word = 0; word * 64 < width; ++word)
    for (uint64_t bits = columns[word]; bits; bits &= bits - 1) {
      const int x = word * 64 + std::countr_zero(bits);
      if (x >= width) break;
      if (!pieces.empty() && x - pieces.back().last <= kJoinGap)
        pieces.back().last = x;
      else
        pieces.push_back({x, x});
    }
  if (pieces.size() > kMostPieces) pieces = {{pieces.front().first, pieces.back().last}};
}

// Whether any of columns first to last is marked.
bool AnyColumn(const uint64_t* columns, int first, int last) {
  for (int word = first / 64; word <= last / 64; ++word) {
    uint64_t bits = columns[word];
    if (word == first / 64) bits &= ~uint64_t{0} << (first % 64);
    if (word == last / 64) bits &= ~uint64_t{0} >> (63 - last % 64);
    if (bits) return true;
  }
  return false;
}
}  // namespace

bool FramePainter::Paint(ScalerKind kind, const uint8_t* pixels, int width, int height,
                         int firstDrawn, int lastDrawn, const uint8_t rgb[768],
                         const uint32_t lut[256], uint32_t border, const ScaleTarget& target,
                         bool whole, std::vector<PaintedRect>& painted) {
  painted.clear();
  whole = whole || !scaler_.Configured(kind, width, height, target.width, target.height);
  if (whole) {
    scaler_.Configure(kind, width, height, target.width, target.height);
    rows_.Forget();
  }
  rows_.Compare(pixels, width, height, firstDrawn, lastDrawn, rgb);
  if (!rows_.any()) return false;
  if (whole) {
    scaler_.DrawBorders(border, target);
    scaler_.DrawRows(pixels, lut, target, 0, scaler_.AreaHeight());
    painted.push_back({0, 0, target.width, target.height});
    return true;
  }
  const std::vector<uint8_t>& changed = rows_.changed();
  const int words = rows_.words();
  for (int first = 0; first < height; ++first) {
    if (!changed[first]) continue;
    band_.assign(rows_.columns(first), rows_.columns(first) + words);
    int last = first;
    for (; last + 1 < height && changed[last + 1]; ++last)
      for (int w = 0; w < words; ++w) band_[w] |= rows_.columns(last + 1)[w];
    Pieces(band_.data(), width, pieces_);
    for (const ColumnPiece& piece : pieces_) {
      // Only the band's rows that changed in the piece's columns: a stroke below the line of a
      // word (a comma, a descender) then makes only its own word taller.
      int top = last + 1, bottom = first - 1;
      for (int y = first; y <= last; ++y)
        if (AnyColumn(rows_.columns(y), piece.first, piece.last))
          top = std::min(top, y), bottom = y;
      scaler_.TargetRows(top, bottom, top, bottom);
      int left, right;
      scaler_.TargetColumns(piece.first, piece.last, left, right);
      if (left >= right || top >= bottom) continue;
      scaler_.DrawRows(pixels, lut, target, top, bottom, left, right);
      painted.push_back(
          {scaler_.AreaX() + left, scaler_.AreaY() + top, right - left, bottom - top});
    }
    first = last;
  }
  return true;
}
