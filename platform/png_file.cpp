#include "platform/png_file.h"

#include <png.h>

#include <cstdio>

#include "platform/side_file.h"

namespace {

bool WritePngTo(FILE* file, int width, int height, int colourType, int sampleBytes,
                const uint8_t* pixels, const png_color* palette, int entries) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  // libpng reports an error by jumping back here; ok is only set after the jump.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, entries);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * sampleBytes;
    for (int y = 0; y < height; ++y)
      png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * rowBytes));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

bool WritePng(const std::string& path, int width, int height, int colourType, int sampleBytes,
              const uint8_t* pixels, const png_color* palette, int entries) {
  std::string why;
  FILE* file = OpenSideFile(path, why);
  if (!file) return false;
  const bool ok =
      WritePngTo(file, width, height, colourType, sampleBytes, pixels, palette, entries);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

uint8_t WidenColourRegister(uint8_t value) {
  value &= 63;
  return static_cast<uint8_t>(value * 4 + value / 16);
}

bool WritePalettePng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* rgb, int entries) {
  if (entries < 1 || entries > 256) return false;
  png_color palette[256];
  for (int i = 0; i < entries; ++i) palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  return WritePng(path, width, height, PNG_COLOR_TYPE_PALETTE, 1, pixels, palette, entries);
}

bool WriteRegisterPng(const std::string& path, int width, int height, const uint8_t* pixels,
                      const uint8_t* registers) {
  uint8_t rgb[768];
  for (int i = 0; i < 768; ++i) rgb[i] = WidenColourRegister(registers[i]);
  return WritePalettePng(path, width, height, pixels, rgb, 256);
}

bool WriteTrueColourPng(const std::string& path, int width, int height, const uint8_t* pixels,
                        bool alpha) {
  return WritePng(path, width, height, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                  alpha ? 4 : 3, pixels, nullptr, 0);
}
