#include "platform/window/scaler.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
// a towards b by weight out of 256, each of the four bytes on its own.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t evenBytes = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const uint32_t oddBytes = (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) >> 8;
  return (evenBytes & 0xFF00FF) | ((oddBytes & 0xFF00FF) << 8);
}
}  // namespace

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

void Scaler::Configure(ScalerKind kind, int sourceWidth, int sourceHeight, int targetWidth,
                       int targetHeight) {
  kind_ = kind;
  sourceWidth_ = sourceWidth, sourceHeight_ = sourceHeight;
  targetWidth_ = targetWidth, targetHeight_ = targetHeight;
  int areaWidth, areaHeight;
  FitAspect(targetWidth, targetHeight, areaX_, areaY_, areaWidth, areaHeight);
  auto axis = [kind](int source, int target, std::vector<Tap>& taps) {
    taps.resize(std::max(target, 0));
    // Nearest: sampled at the centre of each target pixel. Sharp: the picture blown up by the
    // whole factor is sampled the same way between its pixels' centres, so only a target pixel
    // that falls between two different source pixels gets a blend of the two.
    const int64_t factor = kind == ScalerKind::kNearest ? 1 : std::max(1, target / source);
    const int64_t large = source * factor;
    for (int t = 0; t < target; ++t) {
      Tap& tap = taps[t];
      tap = {0, 0};
      if (kind == ScalerKind::kNearest) {
        tap.first = static_cast<uint16_t>((2LL * t + 1) * source / (2LL * target));
        continue;
      }
      const int64_t at = (2LL * t + 1) * large - target;  // in 1 / (2 * target) of a pixel
      if (at < 0) continue;
      const int64_t left = at / (2LL * target), fraction = at % (2LL * target);
      tap.first = static_cast<uint16_t>(left / factor);
      if (left + 1 >= large || (left + 1) / factor == left / factor) continue;
      const int64_t weight = (fraction * 256 + target) / (2LL * target);
      if (weight >= 256)
        tap.first = static_cast<uint16_t>(tap.first + 1);
      else
        tap.weight = static_cast<uint16_t>(weight);
    }
  };
  axis(sourceWidth, areaWidth, columns_);
  axis(sourceHeight, areaHeight, rows_);
  // Which target rows and columns show each source row and column.
  auto reach = [](const std::vector<Tap>& taps, int source, std::vector<int>& first,
                  std::vector<int>& end) {
    first.assign(std::max(source, 0), INT_MAX);
    end.assign(std::max(source, 0), INT_MIN);
    for (int t = 0; t < static_cast<int>(taps.size()); ++t)
      for (int s = taps[t].first; s <= taps[t].first + (taps[t].weight ? 1 : 0); ++s) {
        first[s] = std::min(first[s], t);
        end[s] = std::max(end[s], t + 1);
      }
  };
  reach(rows_, sourceHeight, firstRowOf_, endRowOf_);
  reach(columns_, sourceWidth, firstColumnOf_, endColumnOf_);
  // Every column shows its source pixel; the few blended ones are drawn over that after.
  blendedColumns_.clear();
  for (size_t t = 0; t < columns_.size(); ++t)
    if (columns_[t].weight) blendedColumns_.push_back({static_cast<int>(t), columns_[t]});
  sourceColours_.resize(std::max(sourceWidth, 0) + 1);
  wholeFactor_ = 0;
  if (blendedColumns_.empty() && sourceWidth > 0 && AreaWidth() % sourceWidth == 0) {
    wholeFactor_ = AreaWidth() / sourceWidth;
    for (int t = 0; t < AreaWidth(); ++t)
      if (columns_[t].first != t / wholeFactor_) wholeFactor_ = 0;
  }
  for (auto& line : lines_) line.resize(columns_.size());
}

bool Scaler::Configured(ScalerKind kind, int sourceWidth, int sourceHeight, int targetWidth,
                        int targetHeight) const {
  return kind == kind_ && sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
         targetWidth == targetWidth_ && targetHeight == targetHeight_;
}

namespace {
// The target range [from, to) that source pixels first to last reach; empty when none.
void Reach(const std::vector<int>& firstOf, const std::vector<int>& endOf, int first, int last,
           int& from, int& to) {
  from = INT_MAX, to = INT_MIN;
  for (int s = std::max(first, 0); s <= last && s < static_cast<int>(firstOf.size()); ++s) {
    from = std::min(from, firstOf[s]);
    to = std::max(to, endOf[s]);
  }
  if (from >= to) from = to = 0;
}
}  // namespace

void Scaler::TargetRows(int first, int last, int& top, int& bottom) const {
  Reach(firstRowOf_, endRowOf_, first, last, top, bottom);
}

void Scaler::TargetColumns(int first, int last, int& left, int& right) const {
  Reach(firstColumnOf_, endColumnOf_, first, last, left, right);
}

namespace {
// Columns [left, right) of a row shown exactly Factor times as wide.
template <int Factor>
void WholeFactorLine(const uint8_t* in, const uint32_t lut[256], uint32_t* line, int left,
                     int right) {
  int t = left;
  for (; t < right && t % Factor; ++t) line[t] = lut[in[t / Factor]];
  for (; t + Factor <= right; t += Factor) {
    const uint32_t colour = lut[in[t / Factor]];
    for (int i = 0; i < Factor; ++i) line[t + i] = colour;
  }
  for (; t < right; ++t) line[t] = lut[in[t / Factor]];
}
}  // namespace

const uint32_t* Scaler::ScaledLine(const uint8_t* source, const uint32_t lut[256], int sourceRow,
                                   int slot, uint32_t* into, int left, int right) {
  if (lineRow_[slot] == sourceRow) {
    if (!into) return line_[slot];
    std::memcpy(into + left, line_[slot] + left, sizeof(uint32_t) * (right - left));
    return into;
  }
  uint32_t* line = into ? into : lines_[slot].data();
  lineRow_[slot] = sourceRow;
  line_[slot] = line;
  const uint8_t* in = source + static_cast<size_t>(sourceRow) * sourceWidth_;
  switch (wholeFactor_) {
    case 2:
      WholeFactorLine<2>(in, lut, line, left, right);
      return line;
    case 3:
      WholeFactorLine<3>(in, lut, line, left, right);
      return line;
    case 4:
      WholeFactorLine<4>(in, lut, line, left, right);
      return line;
    default:
      break;
  }
  // The source pixels the columns need, through the colours once each.
  const int first = columns_[left].first;
  const int end = std::min<int>(columns_[right - 1].first + 2, sourceWidth_);
  uint32_t* colours = sourceColours_.data();
  for (int x = first; x < end; ++x) colours[x] = lut[in[x]];
  for (int t = left; t < right; ++t) line[t] = colours[columns_[t].first];
  auto blended = std::lower_bound(
      blendedColumns_.begin(), blendedColumns_.end(), left,
      [](const BlendedColumn& column, int value) { return column.column < value; });
  for (; blended != blendedColumns_.end() && blended->column < right; ++blended)
    line[blended->column] =
        Blend(colours[blended->tap.first], colours[blended->tap.first + 1], blended->tap.weight);
  return line;
}

namespace {
// A row between two, byte by byte as Blend does, in a form that vectorises.
void BlendRow(const uint32_t* __restrict upper, const uint32_t* __restrict lower,
              uint32_t* __restrict out, size_t count, uint32_t weight) {
  const auto* a = reinterpret_cast<const uint8_t*>(upper);
  const auto* b = reinterpret_cast<const uint8_t*>(lower);
  auto* o = reinterpret_cast<uint8_t*>(out);
  const uint16_t keep = static_cast<uint16_t>(256 - weight), take = static_cast<uint16_t>(weight);
  for (size_t i = 0; i < 4 * count; ++i)
    o[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * keep + b[i] * take) >> 8);
}
}  // namespace

void Scaler::DrawRows(const uint8_t* source, const uint32_t lut[256], const ScaleTarget& target,
                      int top, int bottom, int left, int right) {
  lineRow_[0] = lineRow_[1] = -1;  // another picture, other colours or columns than last time
  top = std::max(top, 0);
  bottom = std::min(bottom, AreaHeight());
  left = std::max(left, 0);
  right = std::min(right, AreaWidth());
  if (left >= right) return;
  const size_t width = right - left;
  for (int y = top; y < bottom; ++y) {
    uint32_t* line = target.pixels + static_cast<size_t>(areaY_ + y) * target.pitch + areaX_;
    const Tap tap = rows_[y];
    if (tap.weight == 0) {
      // Most rows show the same source row as the one above: a copy. Otherwise the row is
      // scaled straight into the target, where a blended row below finds it.
      if (y > top && rows_[y - 1].weight == 0 && rows_[y - 1].first == tap.first)
        std::memcpy(line + left, line + left - target.pitch, sizeof(uint32_t) * width);
      else
        ScaledLine(source, lut, tap.first, tap.first & 1, line, left, right);
      continue;
    }
    const uint32_t* upper = ScaledLine(source, lut, tap.first, tap.first & 1, nullptr, left, right);
    const uint32_t* lower =
        ScaledLine(source, lut, tap.first + 1, (tap.first + 1) & 1, nullptr, left, right);
    BlendRow(upper + left, lower + left, line + left, width, tap.weight);
  }
}

void Scaler::DrawBorders(uint32_t border, const ScaleTarget& target) const {
  const int areaBottom = areaY_ + AreaHeight();
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = target.pixels + static_cast<size_t>(y) * target.pitch;
    if (y < areaY_ || y >= areaBottom) {
      std::fill(row, row + target.width, border);
      continue;
    }
    std::fill(row, row + areaX_, border);
    std::fill(row + areaX_ + AreaWidth(), row + target.width, border);
  }
}

void ScaleIndexed(ScalerKind kind, const uint8_t* source, int sourceWidth, int sourceHeight,
                  const uint32_t lut[256], uint32_t border, const ScaleTarget& target) {
  Scaler scaler;
  scaler.Configure(kind, sourceWidth, sourceHeight, target.width, target.height);
  scaler.DrawBorders(border, target);
  scaler.DrawRows(source, lut, target, 0, scaler.AreaHeight());
}
