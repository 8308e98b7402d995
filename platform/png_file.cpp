/*
 * Opens a side file, hands the picture to EncodePng and closes the stream. The public writers
 * differ only in the PngImage they fill in and all end in WritePng.
 */
#include "platform/png_file.h"

#include <cstdio>

#include "platform/png_encode.h"
#include "platform/side_file.h"

namespace {
bool WritePng(const std::string& path, const PngImage& image) {
  std::string why;
  FILE* file = OpenSideFile(path, why);
  if (!file) return false;
  const bool ok = EncodePng(file, image);
  // Buffered bytes may fail only at the close, so its result counts too; it stands first so that
  // the file is closed even after a failed encoding.
  return std::fclose(file) == 0 && ok;
}
}  // namespace

uint8_t WidenColourRegister(uint8_t value) {
  value &= 63;
  return static_cast<uint8_t>(value * 4 + value / 16);
}

bool WritePalettePng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* rgb, int entries) {
  // The libpng encoder copies the colours into an array of 256, which this limit keeps from
  // overflowing.
  if (entries < 1 || entries > 256) return false;
  return WritePng(path, {width, height, 3, 1, pixels, rgb, entries});
}

bool WriteRegisterPng(const std::string& path, int width, int height, const uint8_t* pixels,
                      const uint8_t* registers) {
  uint8_t rgb[768];
  for (int i = 0; i < 768; ++i) rgb[i] = WidenColourRegister(registers[i]);
  return WritePalettePng(path, width, height, pixels, rgb, 256);
}

bool WriteTrueColourPng(const std::string& path, int width, int height, const uint8_t* pixels,
                        bool alpha) {
  return WritePng(path, {width, height, alpha ? 6 : 2, alpha ? 4 : 3, pixels, nullptr, 0});
}
