// From painted colours to palette entries. A colour between two neighbouring entries of a ramp
// is shown as an ordered dither of the two, in the share that its position between them asks
// for; so a sky that changes by less than one 6-bit step over many rows still looks smooth.
#include <algorithm>
#include <vector>

#include "tools/resources/pictures_art.h"

namespace picture_art {
namespace {

struct Entry {
  int index;
  Rgb colour;
};

// Weights of red, green and blue in the distance: green shows the most, blue the least.
constexpr float kWeight[3] = {3, 4, 2};
// How much the eye minds a dither's noise, against the error of a colour not met.
constexpr float kNoise = 0.15f;
// Two entries further apart than this (about four units) are never dithered together: their
// mix would show as stray specks of a foreign colour.
constexpr float kWidestDither = 64;

float Dot(Rgb a, Rgb b) {
  return kWeight[0] * a.r * b.r + kWeight[1] * a.g * b.g + kWeight[2] * a.b * b.b;
}
Rgb Minus(Rgb a, Rgb b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}

const Entry* Nearest(const std::vector<Entry>& entries, Rgb colour) {
  const Entry* best = nullptr;
  float bestDistance = 1e30f;
  for (const Entry& entry : entries) {
    const Rgb d = Minus(entry.colour, colour);
    const float distance = Dot(d, d);
    if (distance < bestDistance) bestDistance = distance, best = &entry;
  }
  return best;
}

struct Partner {
  const Entry* entry;
  float share;  // of the pixels that take the partner
};

// The entry to dither with: the one whose mix with the nearest entry comes closest to the
// colour, where a partner far away pays for the coarse noise that its dither would show.
Partner PartnerOf(const std::vector<Entry>& entries, Rgb colour, const Entry& near) {
  Partner best{&near, 0};
  const Rgb off = Minus(colour, near.colour);
  float bestCost = Dot(off, off);
  for (const Entry& entry : entries) {
    const Rgb step = Minus(entry.colour, near.colour);
    const float span = Dot(step, step);
    if (span == 0 || span > kWidestDither) continue;
    const float share = std::clamp(Dot(off, step) / span, 0.0f, 1.0f);
    const Rgb miss{off.r - share * step.r, off.g - share * step.g, off.b - share * step.b};
    const float cost = Dot(miss, miss) + kNoise * share * (1 - share) * span;
    if (cost < bestCost) bestCost = cost, best = {&entry, share};
  }
  return best;
}

// The classic 8 x 8 threshold matrix, as fractions in (0, 1).
float Threshold(int x, int y) {
  static const uint8_t kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  return (kBayer[y & 7][x & 7] + 0.5f) / 64.0f;
}

}  // namespace

std::vector<uint8_t> Quantise(const Canvas& canvas, const PaletteTable& palette) {
  std::vector<Entry> entries;
  for (int i = 0; i < 256; ++i) {
    if (i != 0 && i < kFirstPictureEntry) continue;
    const Rgb colour{float(palette[i][0]), float(palette[i][1]), float(palette[i][2])};
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
      return e.colour.r == colour.r && e.colour.g == colour.g && e.colour.b == colour.b;
    });
    if (!known) entries.push_back({i, colour});
  }

  std::vector<uint8_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb colour = canvas.pixels[y * kWidth + x];
      colour = {std::clamp(colour.r, 0.0f, 63.0f), std::clamp(colour.g, 0.0f, 63.0f),
                std::clamp(colour.b, 0.0f, 63.0f)};
      const Entry* near = Nearest(entries, colour);
      const Partner partner = PartnerOf(entries, colour, *near);
      pixels[y * kWidth + x] =
          uint8_t(Threshold(x, y) < partner.share ? partner.entry->index : near->index);
    }
  }
  return pixels;
}

}  // namespace picture_art
