// The night: a sky that darkens from the glow on the horizon up to the zenith, a floor of
// cells that runs to the horizon, and the stars.
#include <algorithm>
#include <cmath>

#include "tools/resources/pictures_art.h"

namespace picture_art {
namespace {

constexpr float kCentre = kWidth / 2.0f;

// The floor seen from a camera two and a half cells above it: a screen row v rows below the
// horizon shows the floor at depth kFloorScale / v, and a cell is kFocal / depth pixels wide.
constexpr float kFocal = 60;
constexpr float kFloorScale = 150;

float Square(float v) {
  return v * v;
}

// Coverage of a one-pixel line at a distance in pixels from its middle.
float LineCoverage(float pixels) {
  return std::clamp(1.0f - std::fabs(pixels), 0.0f, 1.0f);
}

float GlowOnFloor(float x, float below) {
  return 0.33f * std::exp(-Square((x - kCentre) / 105.0f)) * std::exp(-below / 16.0f);
}

// Smooth value noise on a lattice of the given spacing, -1 to 1; the same everywhere for the
// same point, so the sky scrolls as one piece with the camera.
float LatticeValue(int i, int j, uint32_t seed) {
  uint32_t h = uint32_t(i) * 0x8da6b343u ^ uint32_t(j) * 0xd8163841u ^ seed;
  h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
  return float(h & 0xffff) / 32767.5f - 1;
}

float Noise(float x, float y, float spacing, uint32_t seed) {
  const float u = x / spacing, v = y / spacing;
  const int i = int(std::floor(u)), j = int(std::floor(v));
  float fu = u - i, fv = v - j;
  fu = fu * fu * (3 - 2 * fu), fv = fv * fv * (3 - 2 * fv);
  const float top =
      LatticeValue(i, j, seed) + (LatticeValue(i + 1, j, seed) - LatticeValue(i, j, seed)) * fu;
  const float bottom = LatticeValue(i, j + 1, seed) +
                       (LatticeValue(i + 1, j + 1, seed) - LatticeValue(i, j + 1, seed)) * fu;
  return top + (bottom - top) * fv;
}

// A faint veil of cloud, so the slow gradient of the high sky does not fall into even bands.
float Veil(float x, float worldY) {
  return 0.65f * Noise(x, worldY, 70, 0x1234u) + 0.35f * Noise(x, worldY, 29, 0x9876u);
}

// A band of faint starlight slanting across the title's sky.
float Band(float x, float worldY) {
  const float across = (worldY - 20) + (x - 160) * 0.45f;
  const float body = std::exp(-Square(across / 26.0f));
  return body * (0.6f + 0.4f * Noise(x, worldY, 18, 0x5151u));
}

}  // namespace

float SkyLevel(float x, float worldY) {
  const float above = kHorizon - worldY;  // rows above the horizon
  const float base = 0.07f + 0.48f * std::exp(-above / 158.0f);
  const float glow = 0.40f * std::exp(-Square((x - kCentre) / 150.0f) - Square(above / 40.0f));
  const float haze = 0.05f * std::exp(-Square((x - kCentre) / 260.0f)) * std::exp(-above / 70.0f);
  const float rim =
      0.16f * std::exp(-Square(above / 1.6f)) * std::exp(-Square((x - kCentre) / 120.0f));
  const float veil = 0.014f * Veil(x, worldY) * std::clamp(above / 80.0f, 0.0f, 1.0f);
  const float band = 0.05f * Band(x, worldY) * std::clamp((above - 30) / 60.0f, 0.0f, 1.0f);
  return std::min(base + glow + haze + rim + veil + band, 1.0f);
}

void PaintSky(Canvas& canvas, const Moment& moment) {
  for (int y = 0; y < kHeight; ++y) {
    const float worldY = y - moment.rise;
    if (worldY > kHorizon + 0.5f) continue;
    for (int x = 0; x < kWidth; ++x) canvas.At(x, y) = SkyColour(SkyLevel(x + 0.5f, worldY));
  }
}

void PaintFloor(Canvas& canvas, const Moment& moment) {
  for (int y = 0; y < kHeight; ++y) {
    const float below = y + 0.5f - moment.rise - kHorizon;
    if (below <= 0.5f) continue;
    const float depth = kFloorScale / below;
    const float rowFootprint = kFloorScale / (below * below);  // floor depth per screen row
    const float fade = std::exp(-depth / 14.0f) * std::clamp(1.4f - 2 * rowFootprint, 0.0f, 1.0f);
    const float nearestDepthLine = std::round(depth);
    const float acrossLine = LineCoverage((depth - nearestDepthLine) / rowFootprint) * fade;
    for (int x = 0; x < kWidth; ++x) {
      const float along = (x + 0.5f - kCentre) * depth / kFocal;
      const float cellPixels = kFocal / depth;
      const float alongLine =
          LineCoverage((along - std::round(along)) * cellPixels) * std::exp(-depth / 18.0f);
      const float glow = GlowOnFloor(x + 0.5f, below);
      const float line = std::max(acrossLine, alongLine);
      const float level = 0.04f + glow + line * (0.15f + 1.1f * glow);
      canvas.At(x, y) = SkyColour(level);
    }
  }
}

void PaintStars(Canvas& canvas, const Moment& moment) {
  Random random(0x57a125u);
  for (int n = 0; n < 520; ++n) {
    const float x = random.Range(0, kWidth);
    const float worldY = random.Range(-120, kHorizon - 6);
    const float brightness = std::pow(random.Unit(), 3.0f);
    const float keep = random.Unit();
    // Thick near the zenith of the title, thinning towards the glow and up into the calm sky
    // over the menus.
    const float density =
        std::clamp((kHorizon - 20 - worldY) / 110.0f + Band(x, worldY) * 0.5f, 0.0f, 1.0f) *
        std::clamp((worldY + 90) / 70.0f, 0.0f, 1.0f);
    if (keep > density) continue;
    const int sx = int(x), sy = int(std::floor(worldY + moment.rise));
    if (sy < 0 || sy >= kHeight) continue;
    const float glow = SkyLevel(x, worldY);
    const float visible = std::clamp((0.5f - glow) / 0.2f, 0.0f, 1.0f);
    const float level = 0.35f + 0.65f * brightness;
    canvas.Blend(sx, sy, StarColour(level), visible * (0.55f + 0.45f * brightness));
    if (brightness > 0.55f) {
      const float arm = visible * (brightness - 0.4f);
      canvas.Blend(sx - 1, sy, StarColour(level * 0.8f), arm);
      canvas.Blend(sx + 1, sy, StarColour(level * 0.8f), arm);
      canvas.Blend(sx, sy - 1, StarColour(level * 0.8f), arm);
      canvas.Blend(sx, sy + 1, StarColour(level * 0.8f), arm);
    }
  }
}

}  // namespace picture_art
