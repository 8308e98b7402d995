// The stones: a few tumbling through the night of the title, near ones big and bright, far
// ones small and dim; and, high above, the calm pattern of faint stones that the menus stand
// on.
#include <algorithm>
#include <cmath>

#include "tools/resources/pictures_art.h"

namespace picture_art {
namespace {

// The seven classic stones as (column, row) cells in their 4 x 4 box.
struct StoneCells {
  int count;
  int cells[4][2];
};

constexpr StoneCells kClassic[7] = {
    {4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},  // I
    {4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},  // O
    {4, {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},  // T
    {4, {{1, 0}, {2, 0}, {0, 1}, {1, 1}}},  // S
    {4, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},  // Z
    {4, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},  // J
    {4, {{2, 0}, {0, 1}, {1, 1}, {2, 1}}},  // L
};

struct FallingStone {
  int kind, hue;
  float x, worldY;  // centre at the title
  float cell;       // cell size in pixels: the nearer, the bigger
  float angle;      // turn at the title, radians
  float spin;       // further turn until the calm sky
  float fall;       // rows fallen until the calm sky, on top of the camera's rise
  float light;      // 0 to 1: far stones are dim
};

// Big ones at the sides, where the captions and the welcome window leave them free; small
// ones far off, dim enough for the captions to read over them.
constexpr FallingStone kFalling[] = {
    {2, 4, 24, 58, 13, 0.35f, 0.9f, 150, 0.80f},  {3, 0, 292, 100, 12, -0.5f, -0.8f, 170, 0.78f},
    {6, 1, 282, 18, 8, 0.2f, 0.7f, 110, 0.62f},   {5, 6, 28, 130, 7, -0.3f, 0.6f, 100, 0.58f},
    {0, 2, 110, 46, 5, 1.1f, 0.5f, 70, 0.42f},    {1, 3, 205, 72, 4, 0.6f, -0.6f, 60, 0.40f},
    {4, 5, 150, 8, 3.5f, -0.9f, 0.5f, 50, 0.36f}, {2, 1, 238, 112, 3.5f, 0.3f, 0.4f, 40, 0.34f},
    {5, 0, 76, 92, 3.5f, 1.4f, -0.5f, 45, 0.32f}, {6, 4, 175, -40, 6, 0.8f, 0.6f, 90, 0.50f},
    {3, 2, 60, -70, 5, -0.4f, 0.5f, 80, 0.45f},   {0, 6, 268, -30, 5, 1.9f, -0.4f, 85, 0.46f},
};

struct Centroid {
  float x, y;
};

Centroid CentreOf(const StoneCells& stone) {
  Centroid c{0, 0};
  for (int i = 0; i < stone.count; ++i)
    c.x += stone.cells[i][0] + 0.5f, c.y += stone.cells[i][1] + 0.5f;
  return {c.x / stone.count, c.y / stone.count};
}

bool HasCell(const StoneCells& stone, int column, int row) {
  for (int i = 0; i < stone.count; ++i)
    if (stone.cells[i][0] == column && stone.cells[i][1] == row) return true;
  return false;
}

// Light of a bevelled cell at (u, v) inside it (0 to 1 each), turned by the angle on screen;
// the light comes from the top left. Negative: the dark seam between cells.
float CellLight(float u, float v, float angle, float bevel) {
  const float left = u, right = 1 - u, top = v, bottom = 1 - v;
  const float edge = std::min({left, right, top, bottom});
  if (edge < 0.045f) return -1;
  if (edge >= bevel) return 0;  // the face
  float nx = 0, ny = 0;
  if (edge == left)
    nx = -1;
  else if (edge == right)
    nx = 1;
  else if (edge == top)
    ny = -1;
  else
    ny = 1;
  const float sx = nx * std::cos(angle) - ny * std::sin(angle);
  const float sy = nx * std::sin(angle) + ny * std::cos(angle);
  return 0.5f * (-sx - sy) * 0.7071f;
}

void PaintFallingStone(Canvas& canvas, const FallingStone& stone, const Moment& moment) {
  const StoneCells& cells = kClassic[stone.kind];
  const Centroid centre = CentreOf(cells);
  const float angle = stone.angle + stone.spin * moment.t;
  const float cx = stone.x;
  const float cy = stone.worldY + moment.rise + stone.fall * moment.t * moment.t;
  const float reach = 3.2f * stone.cell;
  const float c = std::cos(angle), s = std::sin(angle);
  constexpr int kSamples = 4;
  for (int y = int(cy - reach); y <= int(cy + reach); ++y) {
    if (y < 0 || y >= kHeight) continue;
    for (int x = int(cx - reach); x <= int(cx + reach); ++x) {
      if (x < 0 || x >= kWidth) continue;
      float sum = 0;  // of levels, so that an edge pixel keeps to the stone's shades
      int covered = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          const float px = (x + (i + 0.5f) / kSamples - cx) / stone.cell;
          const float py = (y + (j + 0.5f) / kSamples - cy) / stone.cell;
          const float u = c * px + s * py + centre.x, v = -s * px + c * py + centre.y;
          const int column = int(std::floor(u)), row = int(std::floor(v));
          if (!HasCell(cells, column, row)) continue;
          const float shade = CellLight(u - column, v - row, angle, 0.2f);
          const float level = shade < 0 ? stone.light * 0.25f : stone.light * (0.78f + shade);
          sum += level;
          ++covered;
        }
      }
      if (covered == 0) continue;
      canvas.Blend(x, y, StoneShade(stone.hue, sum / covered),
                   float(covered) / (kSamples * kSamples));
    }
  }
}

}  // namespace

void PaintFallingStones(Canvas& canvas, const Moment& moment) {
  for (const FallingStone& stone : kFalling) PaintFallingStone(canvas, stone, moment);
}

// A loose lattice of small stones, each a shade off the sky behind it: lit bevel on the top
// left, shadow on the bottom right. They are part of the far sky and do not fall.
void PaintFaintStones(Canvas& canvas, const Moment& moment) {
  constexpr int kCell = 6, kSlotWidth = 40, kSlotHeight = 36;
  Random random(0xfa1a7u);
  for (int slotY = -300; slotY < -10; slotY += kSlotHeight) {
    for (int slotX = -10; slotX < kWidth; slotX += kSlotWidth) {
      const int kind = int(random.Next() % 7), turn = int(random.Next() % 4);
      const int ox = slotX + int(random.Next() % 14), oy = slotY + int(random.Next() % 10);
      const bool shown = random.Unit() < 0.85f;
      if (!shown) continue;
      // Strongest high up, gone towards the stars of the title.
      const float strength = std::clamp((-20.0f - oy) / 120.0f, 0.0f, 1.0f);
      const StoneCells& stone = kClassic[kind];
      for (int k = 0; k < stone.count; ++k) {
        int column = stone.cells[k][0], row = stone.cells[k][1];
        for (int q = 0; q < turn; ++q) std::swap(column, row), column = 3 - column;
        const int left = ox + column * kCell;
        const int top = int(std::lround(oy + row * kCell + moment.rise));
        for (int y = top; y < top + kCell; ++y) {
          if (y < 0 || y >= kHeight) continue;
          for (int x = left; x < left + kCell; ++x) {
            if (x < 0 || x >= kWidth) continue;
            const int u = x - left, v = y - top;
            float delta = 0.012f;
            if (u == 0 || v == 0) delta = 0.04f;
            if (u == kCell - 1 || v == kCell - 1) delta = -0.03f;
            const float level = SkyLevel(x + 0.5f, y - moment.rise) + delta * strength;
            canvas.At(x, y) = SkyColour(level);
          }
        }
      }
    }
  }
}

}  // namespace picture_art
