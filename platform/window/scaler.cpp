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
  firstRowOf_.assign(std::max(sourceHeight, 0), INT_MAX);
  endRowOf_.assign(std::max(sourceHeight, 0), INT_MIN);
  for (int t = 0; t < static_cast<int>(rows_.size()); ++t)
    for (int r = rows_[t].first; r <= rows_[t].first + (rows_[t].weight ? 1 : 0); ++r) {
      firstRowOf_[r] = std::min(firstRowOf_[r], t);
      endRowOf_[r] = std::max(endRowOf_[r], t + 1);
    }
  // The columns as runs that show one source pixel, and single blended columns between them.
  spans_.clear();
  for (const Tap tap : columns_) {
    if (tap.weight == 0 && !spans_.empty() && spans_.back().weight == 0 &&
        spans_.back().first == tap.first)
      ++spans_.back().count;
    else
      spans_.push_back({tap.first, tap.weight, 1});
  }
  for (auto& line : lines_) line.resize(columns_.size());
}

bool Scaler::Configured(ScalerKind kind, int sourceWidth, int sourceHeight, int targetWidth,
                        int targetHeight) const {
  return kind == kind_ && sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
         targetWidth == targetWidth_ && targetHeight == targetHeight_;
}

void Scaler::TargetRows(int first, int last, int& top, int& bottom) const {
  top = INT_MAX, bottom = INT_MIN;
  for (int r = std::max(first, 0); r <= last && r < sourceHeight_; ++r) {
    top = std::min(top, firstRowOf_[r]);
    bottom = std::max(bottom, endRowOf_[r]);
  }
  if (top >= bottom) top = bottom = 0;
}

const uint32_t* Scaler::ScaledLine(const uint8_t* source, const uint32_t lut[256], int sourceRow,
                                   int slot, uint32_t* into) {
  if (lineRow_[slot] == sourceRow) {
    if (into) std::memcpy(into, line_[slot], sizeof(uint32_t) * columns_.size());
    return into ? into : line_[slot];
  }
  uint32_t* line = into ? into : lines_[slot].data();
  lineRow_[slot] = sourceRow;
  line_[slot] = line;
  const uint8_t* in = source + static_cast<size_t>(sourceRow) * sourceWidth_;
  uint32_t* out = line;
  for (const Span& span : spans_) {
    if (span.weight) {
      *out++ = Blend(lut[in[span.first]], lut[in[span.first + 1]], span.weight);
      continue;
    }
    const uint32_t colour = lut[in[span.first]];
    for (int i = 0; i < span.count; ++i) out[i] = colour;
    out += span.count;
  }
  return line;
}

void Scaler::DrawRows(const uint8_t* source, const uint32_t lut[256], const ScaleTarget& target,
                      int top, int bottom) {
  lineRow_[0] = lineRow_[1] = -1;  // another picture, or other colours, than last time
  const size_t width = columns_.size();
  top = std::max(top, 0);
  bottom = std::min(bottom, AreaHeight());
  for (int y = top; y < bottom; ++y) {
    uint32_t* out = target.pixels + static_cast<size_t>(areaY_ + y) * target.pitch + areaX_;
    const Tap tap = rows_[y];
    if (tap.weight == 0) {
      // Most rows show the same source row as the one above: a copy. Otherwise the row is
      // scaled straight into the target, where a blended row below finds it.
      if (y > top && rows_[y - 1].weight == 0 && rows_[y - 1].first == tap.first)
        std::memcpy(out, out - target.pitch, sizeof(uint32_t) * width);
      else
        ScaledLine(source, lut, tap.first, tap.first & 1, out);
      continue;
    }
    const uint32_t* upper = ScaledLine(source, lut, tap.first, tap.first & 1, nullptr);
    const uint32_t* lower = ScaledLine(source, lut, tap.first + 1, (tap.first + 1) & 1, nullptr);
    for (size_t x = 0; x < width; ++x) out[x] = Blend(upper[x], lower[x], tap.weight);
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
