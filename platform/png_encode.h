// The encoders behind png_file.h: libpng's in the native build, a small one that stores the
// image uncompressed where there is no libpng (the browser). Both give the same pixels.
#pragma once
#include <cstdint>
#include <cstdio>

struct PngImage {
  int width = 0, height = 0;
  int colourType = 0;   // 2 RGB, 3 palette, 6 RGB and alpha
  int sampleBytes = 1;  // bytes per pixel: 1, 3 or 4
  const uint8_t* pixels = nullptr;
  const uint8_t* palette = nullptr;  // colour type 3: `entries` red, green, blue triples
  int entries = 0;
};

// The build's encoder, writing to the open file. False when it cannot be written whole.
bool EncodePng(FILE* file, const PngImage& image);
// The uncompressed encoder, in every build: stored deflate blocks, no filtering.
bool EncodeStoredPng(FILE* file, const PngImage& image);
