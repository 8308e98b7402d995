// The word VELUNOR in gold: bold chamfered capitals with a bevel lit from the top left, a
// short dark extrusion to the bottom right, and a dark outline that keeps the word clear of
// whatever lies behind it. It is drawn four times finer than the screen and then averaged
// down, so the slanted strokes and the mitres of the bevel come out smooth.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/resources/pictures_art.h"

namespace picture_art {
namespace {

constexpr float kTop = 143;  // world row of the letters' top
constexpr float kLetterHeight = 42;
constexpr float kGap = 5;
constexpr float kBevel = 3.4f;    // pixels
constexpr float kDepth = 3.0f;    // extrusion to the bottom right, pixels
constexpr float kOutline = 1.1f;  // pixels
constexpr int kFine = 4;          // samples per pixel each way

struct Point {
  float x, y;
};
using Contour = std::vector<Point>;
struct Letter {
  float width;
  std::vector<Contour> contours;  // even-odd: a contour inside another is a hole
};

// Cuts the corner at each vertex whose entry in `cuts` is non-zero by that many pixels.
Contour Chamfer(const std::vector<Point>& corners, const std::vector<float>& cuts) {
  Contour out;
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const Point p = corners[i], before = corners[(i + n - 1) % n], after = corners[(i + 1) % n];
    const float cut = cuts[i];
    if (cut <= 0) {
      out.push_back(p);
      continue;
    }
    auto toward = [&](Point q) {
      const float dx = q.x - p.x, dy = q.y - p.y, length = std::hypot(dx, dy);
      return Point{p.x + dx / length * cut, p.y + dy / length * cut};
    };
    out.push_back(toward(before));
    out.push_back(toward(after));
  }
  return out;
}

std::vector<Letter> Letters() {
  constexpr float c = 3;  // the small chamfer of every outer corner
  return {
      // V
      {42,
       {Chamfer({{0, 0}, {11, 0}, {21, 30}, {31, 0}, {42, 0}, {27, 42}, {15, 42}},
                {c, c, 0, c, c, c, c})}},
      // E
      {32,
       {Chamfer({{0, 0},
                 {32, 0},
                 {32, 9},
                 {10, 9},
                 {10, 17},
                 {27, 17},
                 {27, 25},
                 {10, 25},
                 {10, 33},
                 {32, 33},
                 {32, 42},
                 {0, 42}},
                {c, c, c, 0, 0, c, c, 0, 0, c, c, c})}},
      // L
      {31, {Chamfer({{0, 0}, {10, 0}, {10, 33}, {31, 33}, {31, 42}, {0, 42}}, {c, c, 0, c, c, c})}},
      // U
      {38,
       {Chamfer({{0, 0}, {10, 0}, {10, 32}, {28, 32}, {28, 0}, {38, 0}, {38, 42}, {0, 42}},
                {c, c, 2, 2, c, c, 9, 9})}},
      // N
      {38,
       {Chamfer({{0, 0},
                 {10, 0},
                 {28, 24},
                 {28, 0},
                 {38, 0},
                 {38, 42},
                 {28, 42},
                 {10, 18},
                 {10, 42},
                 {0, 42}},
                {c, c, 0, c, c, c, c, 0, c, c})}},
      // O
      {40,
       {Chamfer({{0, 0}, {40, 0}, {40, 42}, {0, 42}}, {9, 9, 9, 9}),
        Chamfer({{10, 10}, {30, 10}, {30, 32}, {10, 32}}, {3, 3, 3, 3})}},
      // R
      {39,
       {Chamfer({{0, 0},
                 {30, 0},
                 {38, 8},
                 {38, 17},
                 {32, 23},
                 {39, 42},
                 {28, 42},
                 {21, 26},
                 {10, 26},
                 {10, 42},
                 {0, 42}},
                {c, 0, 0, 0, 0, c, c, 0, 0, c, c}),
        Chamfer({{10, 9}, {25, 9}, {28, 12}, {28, 14}, {25, 17}, {10, 17}}, {0, 0, 0, 0, 0, 0})}},
  };
}

bool InsideContour(const Contour& contour, float x, float y) {
  bool inside = false;
  for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
    const Point a = contour[i], b = contour[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// One row of the exact squared Euclidean distance transform (lower envelope of parabolas).
void DistanceRow(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  int k = 0;
  v[0] = 0, z[0] = -kInf, z[1] = kInf;
  for (int q = 1; q < n; ++q) {
    if (f[q] == kInf) continue;
    if (f[v[k]] == kInf) {
      v[k] = q;
      continue;
    }
    float s;
    while (true) {
      s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.0f * q - 2.0f * v[k]);
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k] && k == 0) {
      v[0] = q, z[0] = -kInf, z[1] = kInf;
      continue;
    }
    ++k, v[k] = q, z[k] = s, z[k + 1] = kInf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    const float dq = float(q - v[k]);
    d[q] = f[v[k]] == kInf ? kInf : dq * dq + f[v[k]];
  }
}

// Distance, in fine samples, from every sample to the nearest sample where `target` holds.
std::vector<float> DistanceTo(const std::vector<uint8_t>& target, int width, int height) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const int longest = std::max(width, height);
  std::vector<float> grid(target.size()), f(longest), d(longest), z(longest + 1);
  std::vector<int> v(longest);
  for (size_t i = 0; i < target.size(); ++i) grid[i] = target[i] ? 0 : kInf;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) f[y] = grid[y * width + x];
    DistanceRow(f.data(), d.data(), height, v, z);
    for (int y = 0; y < height; ++y) grid[y * width + x] = d[y];
  }
  for (int y = 0; y < height; ++y) {
    DistanceRow(&grid[y * width], d.data(), width, v, z);
    for (int x = 0; x < width; ++x) grid[y * width + x] = std::sqrt(d[x]);
  }
  return grid;
}

// The gold face: bright at the top, a sharp dark horizon just below the middle, and light
// again from the ground towards the bottom edge, the way polished metal mirrors a night
// with a glowing horizon.
float FaceLevel(float down) {
  if (down < 0.47f) return 0.97f - 0.33f * down / 0.47f;
  if (down < 0.53f) return 0.64f - 0.26f * (down - 0.47f) / 0.06f;
  return 0.38f + 0.36f * (down - 0.53f) / 0.47f;
}

// A glint of light caught on the metal: a bright point with four fading arms and a faint
// halo round it.
void PaintGlint(Canvas& canvas, int x, int y, int arm) {
  canvas.Blend(x, y, StarColour(1), 1);
  for (int k = 1; k <= arm; ++k) {
    const float fade = 1 - float(k) / (arm + 1);
    const Rgb light = StarColour(0.7f + 0.3f * fade);
    canvas.Blend(x - k, y, light, fade);
    canvas.Blend(x + k, y, light, fade);
    if (k == arm) continue;  // the vertical arms are a little shorter
    canvas.Blend(x, y - k, light, fade);
    canvas.Blend(x, y + k, light, fade);
  }
  for (const int dx : {-1, 1})
    for (const int dy : {-1, 1}) canvas.Blend(x + dx, y + dy, StarColour(0.8f), 0.35f);
}

// The word on the fine grid: where the face is, where face or extrusion is, and two
// distances, from inside the face to its edge (for the bevel) and from outside to the solid
// (for the outline).
struct WordShape {
  float left;  // screen column of the first letter
  int width, height;
  std::vector<uint8_t> face, solid;
  std::vector<float> inward, toSolid;
};

constexpr int kFirstRow = int(kTop) - 4;  // the fine grid leaves room above and below
constexpr int kRows = int(kLetterHeight + kDepth) + 9;

WordShape ShapeWord() {
  const std::vector<Letter> letters = Letters();
  float total = -kGap;
  for (const Letter& letter : letters) total += letter.width + kGap;
  WordShape shape;
  shape.left = std::round((kWidth - total - kDepth) / 2);
  const int width = shape.width = kWidth * kFine;
  const int height = shape.height = kRows * kFine;
  shape.face.resize(width * height);
  std::vector<uint8_t> outside(width * height);
  for (int fy = 0; fy < height; ++fy) {
    const float y = kFirstRow + (fy + 0.5f) / kFine - kTop;
    for (int fx = 0; fx < width; ++fx) {
      float x = (fx + 0.5f) / kFine - shape.left;
      bool in = false;
      for (const Letter& letter : letters) {
        if (x > -1 && x < letter.width + 1)
          for (const Contour& contour : letter.contours)
            if (InsideContour(contour, x, y)) in = !in;
        x -= letter.width + kGap;
      }
      shape.face[fy * width + fx] = in;
      outside[fy * width + fx] = !in;
    }
  }
  // The extrusion is the face swept down and to the right.
  shape.solid.resize(width * height);
  const int sweep = int(kDepth * kFine);
  for (int fy = 0; fy < height; ++fy)
    for (int fx = 0; fx < width; ++fx) {
      bool in = shape.face[fy * width + fx];
      for (int k = 1; k <= sweep && !in; ++k)
        in = fy >= k && fx >= k && shape.face[(fy - k) * width + fx - k];
      shape.solid[fy * width + fx] = in;
    }
  shape.inward = DistanceTo(outside, width, height);
  shape.toSolid = DistanceTo(shape.solid, width, height);
  return shape;
}

// The gold level of a fine sample, or a negative value where the word does not reach.
float GoldLevel(const WordShape& shape, int fx, int fy) {
  const int i = fy * shape.width + fx;
  const float down =
      std::clamp((kFirstRow + (fy + 0.5f) / kFine - kTop) / kLetterHeight, 0.0f, 1.0f);
  if (shape.face[i]) {
    if (shape.inward[i] / kFine >= kBevel) return FaceLevel(down);
    // The bevel rises inward at 45 degrees, so its slope faces away from the nearest edge;
    // the light falls from the top left and a little from the front.
    auto depthAt = [&](int x, int y) {
      x = std::clamp(x, 0, shape.width - 1), y = std::clamp(y, 0, shape.height - 1);
      return shape.inward[y * shape.width + x];
    };
    const float gx = depthAt(fx + 1, fy) - depthAt(fx - 1, fy);
    const float gy = depthAt(fx, fy + 1) - depthAt(fx, fy - 1);
    const float g = std::hypot(gx, gy);
    const float nx = g > 0 ? -gx / g : 0, ny = g > 0 ? -gy / g : 0, nz = 1;
    constexpr float lx = -1, ly = -1, lz = 1.3f;
    const float light = (nx * lx + ny * ly + nz * lz) / (std::sqrt(nx * nx + ny * ny + nz * nz) *
                                                         std::sqrt(lx * lx + ly * ly + lz * lz));
    return std::clamp(light * 1.08f - 0.02f, 0.06f, 1.0f);
  }
  if (shape.solid[i]) return 0.20f - 0.08f * down;
  if (shape.toSolid[i] / kFine < kOutline) return 0;
  return -1;
}

// The word averaged down to screen pixels: a gold level and a coverage for each, in the rows
// from kFirstRow. Levels are averaged, not colours, so an edge pixel stays on the gold ramp.
struct WordPixels {
  float left;
  std::vector<float> level, coverage;
};

WordPixels ShadeWord() {
  const WordShape shape = ShapeWord();
  WordPixels pixels{shape.left, std::vector<float>(kWidth * kRows),
                    std::vector<float>(kWidth * kRows)};
  for (int row = 0; row < kRows; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      float sum = 0;
      int covered = 0;
      for (int j = 0; j < kFine; ++j) {
        for (int i = 0; i < kFine; ++i) {
          const float level = GoldLevel(shape, x * kFine + i, row * kFine + j);
          if (level < 0) continue;
          sum += level;
          ++covered;
        }
      }
      if (covered == 0) continue;
      pixels.level[row * kWidth + x] = sum / covered;
      pixels.coverage[row * kWidth + x] = float(covered) / (kFine * kFine);
    }
  }
  return pixels;
}

}  // namespace

void PaintWord(Canvas& canvas, const Moment& moment) {
  // The word is the same in every picture, only lower on the screen as the camera rises.
  static const WordPixels word = ShadeWord();
  const int rise = int(std::lround(moment.rise));
  for (int row = 0; row < kRows; ++row) {
    const int y = kFirstRow + row + rise;
    if (y < 0 || y >= kHeight) continue;
    for (int x = 0; x < kWidth; ++x) {
      const float coverage = word.coverage[row * kWidth + x];
      if (coverage > 0) canvas.Blend(x, y, GoldColour(word.level[row * kWidth + x]), coverage);
    }
  }
  // On the upper left chamfer of the O and the top left corner of the V, where the light
  // strikes the metal.
  PaintGlint(canvas, int(word.left) + 42 + 32 + 31 + 38 + 38 + 5 * kGap + 4, int(kTop) + 4 + rise,
             5);
  PaintGlint(canvas, int(word.left) + 2, int(kTop) + 1 + rise, 3);
}

}  // namespace picture_art
