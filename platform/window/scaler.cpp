#include "platform/window/scaler.h"

#include <algorithm>
#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/window/vector_loops.h"

namespace {
// Columns a scaled line lays at a time.
constexpr int kBlock = 8;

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
  // Each source column's run of target columns shown from it first (a blend may follow).
  runStart_.resize(std::max(sourceWidth, 0) + 1);
  for (int x = 0, t = 0; x < static_cast<int>(runStart_.size()); ++x) {
    while (t < AreaWidth() && columns_[t].first < x) ++t;
    runStart_[x] = t;
  }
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
  for (auto& line : lines_) line.resize(columns_.size() + kBlock);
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
  const uint8_t* pixel = in + t / Factor;
  for (const int whole = t + (right - t) / Factor * Factor; t < whole; t += Factor) {
    const uint32_t colour = lut[*pixel++];
    for (int i = 0; i < Factor; ++i) line[t + i] = colour;
  }
  for (; t < right; ++t) line[t] = lut[in[t / Factor]];
}
}  // namespace

const uint32_t* Scaler::ScaledLine(const uint8_t* source, const uint32_t lut[256], int sourceRow,
                                   int slot, int left, int right) {
  uint32_t* line = lines_[slot].data();
  if (lineRow_[slot] == sourceRow) return line;
  lineRow_[slot] = sourceRow;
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
  // The source pixels the columns need, through the colours once each, each then laid down
  // over its run of columns in whole blocks: a block's columns past its run are covered by the
  // next run, or fall in the spare columns after the line. Blocks of one width cost no guess of
  // where each run ends.
  const int first = columns_[left].first, last = columns_[right - 1].first;
  const int end = std::min<int>(last + 2, sourceWidth_);
  uint32_t* colours = sourceColours_.data();
  for (int x = first; x < end; ++x) colours[x] = lut[in[x]];
  for (int x = first; x <= last; ++x) {
    const uint32_t colour = colours[x];
    for (int t = runStart_[x]; t < runStart_[x + 1]; t += kBlock)
      for (int i = 0; i < kBlock; ++i) line[t + i] = colour;
  }
  auto blended = std::lower_bound(
      blendedColumns_.begin(), blendedColumns_.end(), left,
      [](const BlendedColumn& column, int value) { return column.column < value; });
  // A blend of two equal colours is that colour, already there.
  for (; blended != blendedColumns_.end() && blended->column < right; ++blended) {
    const uint32_t a = colours[blended->tap.first], b = colours[blended->tap.first + 1];
    if (a != b) line[blended->column] = Blend(a, b, blended->tap.weight);
  }
  return line;
}

namespace {
#if defined(__SSE2__)
// BlendRow four pixels at a time; returns how many it did.
size_t BlendRowSse2(const uint32_t* upper, const uint32_t* lower, uint32_t* out, size_t count,
                    uint32_t weight) {
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight));
  const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    __m128i blended = a;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) != 0xFFFF) {
      // A byte times 256 at most stays within 16 bits.
      auto half = [&](__m128i x, __m128i y) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, keep), _mm_mullo_epi16(y, take)), 8);
      };
      blended = _mm_packus_epi16(half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                 half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
  }
  return i;
}
#endif

// A row between two, byte by byte as Blend does. Most of a blended row lies where the rows
// above and below show the same colour: the vector loops copy such pixels, not blend them.
void BlendRow(const uint32_t* upper, const uint32_t* lower, uint32_t* out, size_t count,
              uint32_t weight) {
  size_t i = 0;
#if defined(__SSE2__)
  if (ActiveVectorLoops() == VectorLoops::kSse2) i = BlendRowSse2(upper, lower, out, count, weight);
#endif
  for (; i < count; ++i) out[i] = Blend(upper[i], lower[i], weight);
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
    // A source row is scaled once into its slot; the rows that show it copy it from there.
    const uint32_t* upper = ScaledLine(source, lut, tap.first, tap.first & 1, left, right);
    if (tap.weight == 0) {
      std::memcpy(line + left, upper + left, sizeof(uint32_t) * width);
      continue;
    }
    const uint32_t* lower =
        ScaledLine(source, lut, tap.first + 1, (tap.first + 1) & 1, left, right);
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
