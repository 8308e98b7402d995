// Palette lookup and nearest-pixel scaling into a 32-bit surface; no SDL here.
#pragma once
#include <cstdint>

struct ScaleTarget {
  uint32_t* pixels;
  int width, height;  // the whole surface
  int pitch;          // in 32-bit words
};

// The largest area of the given aspect (4:3) inside width x height, centred.
void FitAspect(int width, int height, int& x, int& y, int& w, int& h);
// Draws the indexed picture into the 4:3 area of the target through lut (256 surface colours)
// and fills the borders with border.
void ScaleIndexed(const uint8_t* source, int sourceWidth, int sourceHeight, const uint32_t lut[256],
                  uint32_t border, const ScaleTarget& target);
