// The painting kit behind the five pictures: a floating-point canvas, the ramps of the shared
// palette, the scene parts and the step that turns a painted canvas into palette entries.
// Only the pictures*.cpp files use it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace picture_art {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Entries 1 to 44 belong to the game's standard and scratch colours; no pixel may use them.
constexpr int kFirstPictureEntry = 45;

// A colour in the display's 6-bit units (0 to 63), kept in floating point while a picture is
// painted; it becomes a palette entry only when the picture is finished.
struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb Mix(Rgb a, Rgb b, float t);

struct Canvas {
  std::vector<Rgb> pixels = std::vector<Rgb>(kWidth * kHeight);
  Rgb& At(int x, int y) { return pixels[y * kWidth + x]; }
  // Lays the colour over the pixel with the given coverage (0 to 1); off-screen is ignored.
  void Blend(int x, int y, Rgb colour, float coverage);
};

using PaletteTable = std::array<std::array<uint8_t, 3>, 256>;

// The ramps of the shared palette, each a path from dark (0) to bright (1). Everything painted
// stays on or near these paths, so the palette can hold it.
Rgb SkyColour(float level);
Rgb GoldColour(float level);
constexpr int kStoneHues = 7;
Rgb StoneColour(int hue, float level);
// The stone colour's own palette entry nearest to the level: stones are drawn in whole shades,
// which keeps their faces flat instead of dithered.
Rgb StoneShade(int hue, float level);
Rgb StarColour(float level);
PaletteTable SharedPalette();

// Each pixel becomes the palette entry nearest to its colour, or a dither of the two entries
// that enclose it, so the gradients stay smooth in 6-bit colour.
std::vector<uint8_t> Quantise(const Canvas& canvas, const PaletteTable& palette);

// One moment of the camera's move from the title (t 0) up into the calm night sky (t 1).
// World rows are screen rows at t 0; the camera has risen by `rise` rows.
struct Moment {
  float t = 0;
  float rise = 0;
};
Moment MomentOfPicture(int number);

constexpr float kHorizon = 131;  // world row of the horizon

void PaintSky(Canvas& canvas, const Moment& moment);
void PaintFloor(Canvas& canvas, const Moment& moment);
void PaintStars(Canvas& canvas, const Moment& moment);
void PaintFaintStones(Canvas& canvas, const Moment& moment);
void PaintFallingStones(Canvas& canvas, const Moment& moment);
void PaintWord(Canvas& canvas, const Moment& moment);

// Level of the sky at a screen column and world row, the scalar that SkyColour colours.
float SkyLevel(float x, float worldY);

// A small fixed-seed generator, so every build paints the same pictures.
struct Random {
  uint32_t state;
  explicit Random(uint32_t seed) : state(seed) {}
  uint32_t Next();
  float Unit();  // 0 to 1
  float Range(float low, float high) { return low + (high - low) * Unit(); }
};

}  // namespace picture_art
