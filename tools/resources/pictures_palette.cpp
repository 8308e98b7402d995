// The one palette that all five pictures share. The menu shows picture 5 in the colours that
// picture 1 left in the working palette, and the farewell fades only entries 45 to 255, so
// everything drawn lives in those entries, laid out as ramps:
//   45-128 night sky (also the floor and the faint stones), 129-177 gold of the word,
//   178-247 seven stone colours of ten shades each, 248-255 starlight.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/resources/pictures_art.h"

namespace picture_art {
namespace {

struct Key {
  float at;
  Rgb colour;
};

template <size_t N>
Rgb Along(const Key (&keys)[N], float level) {
  level = std::clamp(level, 0.0f, 1.0f);
  for (size_t i = 1; i < N; ++i) {
    if (level <= keys[i].at) {
      const float t = (level - keys[i - 1].at) / (keys[i].at - keys[i - 1].at);
      return Mix(keys[i - 1].colour, keys[i].colour, t);
    }
  }
  return keys[N - 1].colour;
}

// From the black of the zenith through indigo and violet to the rose and amber of the glow
// that stands behind the word on the horizon.
constexpr Key kSky[] = {
    {0.00f, {0, 0, 3}},     {0.08f, {1.2f, 0.7f, 7}}, {0.16f, {3.3f, 2.4f, 13}},
    {0.26f, {7, 4.6f, 20}}, {0.36f, {13, 7, 26}},     {0.46f, {22, 9, 29}},
    {0.56f, {32, 12, 30}},  {0.66f, {42, 17, 28}},    {0.76f, {50, 24, 25}},
    {0.86f, {57, 33, 24}},  {0.95f, {62, 45, 29}},    {1.00f, {63, 54, 40}},
};

constexpr Key kGold[] = {
    {0.00f, {2, 1, 0}},   {0.15f, {10, 4, 1}},   {0.30f, {22, 11, 2}},  {0.45f, {34, 20, 4}},
    {0.60f, {46, 31, 8}}, {0.75f, {55, 42, 14}}, {0.88f, {61, 53, 26}}, {1.00f, {63, 62, 48}},
};

constexpr Key kStar[] = {{0.0f, {4, 4, 12}}, {0.6f, {36, 38, 48}}, {1.0f, {63, 63, 63}}};

// The seven stone colours at full light: red, yellow, magenta, green, cyan, grey, blue, the
// order of the game's own cell colours.
constexpr Rgb kStoneHue[kStoneHues] = {
    {58, 14, 12}, {60, 50, 10}, {52, 14, 50}, {14, 52, 16},
    {10, 48, 56}, {44, 44, 50}, {16, 24, 60},
};

constexpr int kSkyFirst = kFirstPictureEntry, kSkyCount = 84;
constexpr int kGoldFirst = kSkyFirst + kSkyCount, kGoldCount = 49;
constexpr int kStoneFirst = kGoldFirst + kGoldCount, kStoneShades = 10;
constexpr int kStarFirst = kStoneFirst + kStoneHues * kStoneShades, kStarCount = 8;
static_assert(kStarFirst + kStarCount == 256);

float Distance(Rgb a, Rgb b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(3 * dr * dr + 4 * dg * dg + 2 * db * db);
}

struct LaidRamp {
  std::vector<float> levels;  // where on the ramp each entry lies
  std::vector<std::array<uint8_t, 3>> colours;
};

// A ramp's entries. Walking the ramp finely gives every 6-bit colour it passes, a staircase
// of steps of one unit; where there are more of them than entries, the steps whose loss
// shows least are merged first, weighted by `care` (the dark sky wants every step, a glow
// that is dithered anyway can spare some).
template <typename Ramp, typename Care>
LaidRamp LayRamp(int count, Ramp ramp, Care care) {
  constexpr int kFine = 8192;
  LaidRamp laid;
  for (int i = 0; i <= kFine; ++i) {
    const float level = float(i) / kFine;
    const Rgb c = ramp(level);
    const std::array<uint8_t, 3> colour{uint8_t(std::lround(c.r)), uint8_t(std::lround(c.g)),
                                        uint8_t(std::lround(c.b))};
    if (laid.colours.empty() || laid.colours.back() != colour) {
      laid.colours.push_back(colour);
      laid.levels.push_back(level);
    }
  }
  auto asRgb = [&](size_t i) {
    return Rgb{float(laid.colours[i][0]), float(laid.colours[i][1]), float(laid.colours[i][2])};
  };
  while (laid.colours.size() > size_t(count)) {
    size_t spare = 1;
    float least = 1e30f;
    for (size_t i = 1; i + 1 < laid.colours.size(); ++i) {
      const float loss = Distance(asRgb(i - 1), asRgb(i + 1)) * care(asRgb(i));
      if (loss < least) least = loss, spare = i;
    }
    laid.colours.erase(laid.colours.begin() + spare);
    laid.levels.erase(laid.levels.begin() + spare);
  }
  // A short ramp repeats its last colour rather than leave entries undefined.
  while (laid.colours.size() < size_t(count)) {
    laid.colours.push_back(laid.colours.back());
    laid.levels.push_back(1.0f);
  }
  return laid;
}

float Evenly(Rgb) {
  return 1;
}
float DarkFirst(Rgb c) {
  return 1 / (1 + (c.r + c.g + c.b) / 24);
}

const LaidRamp& StoneRamp(int hue) {
  static const std::vector<LaidRamp> ramps = [] {
    std::vector<LaidRamp> all;
    for (int h = 0; h < kStoneHues; ++h)
      all.push_back(LayRamp(
          kStoneShades, [h](float level) { return StoneColour(h, level); }, Evenly));
    return all;
  }();
  return ramps[hue];
}

void Put(PaletteTable& palette, int first, const LaidRamp& ramp) {
  for (size_t k = 0; k < ramp.colours.size(); ++k) palette[first + k] = ramp.colours[k];
}

}  // namespace

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb SkyColour(float level) {
  return Along(kSky, level);
}
Rgb GoldColour(float level) {
  return Along(kGold, level);
}
Rgb StarColour(float level) {
  return Along(kStar, level);
}

// Dark stones sink into the indigo of the night; bright ones pale towards white.
Rgb StoneColour(int hue, float level) {
  const Rgb night{2, 2, 7};
  const Rgb full = kStoneHue[hue];
  if (level < 0.75f) return Mix(night, full, level / 0.75f);
  return Mix(full, Rgb{63, 63, 60}, (level - 0.75f) / 0.25f * 0.55f);
}

Rgb StoneShade(int hue, float level) {
  const LaidRamp& ramp = StoneRamp(hue);
  size_t best = 0;
  for (size_t k = 1; k < ramp.levels.size(); ++k)
    if (std::fabs(ramp.levels[k] - level) < std::fabs(ramp.levels[best] - level)) best = k;
  return {float(ramp.colours[best][0]), float(ramp.colours[best][1]), float(ramp.colours[best][2])};
}

PaletteTable SharedPalette() {
  PaletteTable palette{};  // entry 0 black, 1 to 44 black: the game sets its own there
  Put(palette, kSkyFirst, LayRamp(kSkyCount, SkyColour, DarkFirst));
  Put(palette, kGoldFirst, LayRamp(kGoldCount, GoldColour, Evenly));
  for (int hue = 0; hue < kStoneHues; ++hue)
    Put(palette, kStoneFirst + hue * kStoneShades, StoneRamp(hue));
  Put(palette, kStarFirst, LayRamp(kStarCount, StarColour, Evenly));
  return palette;
}

}  // namespace picture_art
