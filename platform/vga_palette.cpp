// The colour registers as the video BIOS leaves them after setting the 256-colour mode: the 16
// text colours, a grey ramp, 9 rings of 24 hues (three intensities, three saturations each)
// and 8 black entries.
#include "platform/graphics_state.h"

namespace {
constexpr uint8_t kTextColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// Each ring walks blue, magenta, red, yellow, green, cyan back to blue through five levels.
constexpr uint8_t kRingLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
}  // namespace

void DefaultVgaPalette(uint8_t table[768]) {
  for (int i = 0; i < 768; ++i) table[i] = 0;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) table[3 * i + c] = kTextColours[i][c];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) table[3 * (16 + i) + c] = kGreys[i];
  for (int ring = 0; ring < 9; ++ring) {
    const uint8_t* v = kRingLevels[ring];
    // The rising and falling component of each of the six sextants, by level index.
    for (int step = 0; step < 24; ++step) {
      const int sextant = step / 4, k = step % 4;
      int red, green, blue;
      switch (sextant) {
        case 0:
          red = k, green = 0, blue = 4;
          break;  // blue to magenta
        case 1:
          red = 4, green = 0, blue = 4 - k;
          break;  // magenta to red
        case 2:
          red = 4, green = k, blue = 0;
          break;  // red to yellow
        case 3:
          red = 4 - k, green = 4, blue = 0;
          break;  // yellow to green
        case 4:
          red = 0, green = 4, blue = k;
          break;  // green to cyan
        default:
          red = 0, green = 4 - k, blue = 4;
          break;  // cyan to blue
      }
      uint8_t* entry = table + 3 * (32 + ring * 24 + step);
      entry[0] = v[red], entry[1] = v[green], entry[2] = v[blue];
    }
  }
}
