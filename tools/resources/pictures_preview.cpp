// PNG previews of the pictures: 8-bit indexed, the 6-bit colours widened the way the game's
// own screenshots widen them (v * 4 + v div 16).
#include <png.h>

#include <cstdio>

#include "tools/resources/pictures.h"

namespace {

bool WritePng(const std::string& path, const uint8_t* palette, const uint8_t* pixels) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, 320, 200, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    auto widen = [](uint8_t v) { return png_byte((v & 63) * 4 + (v & 63) / 16); };
    colours[i] = {widen(palette[3 * i]), widen(palette[3 * i + 1]), widen(palette[3 * i + 2])};
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < 200; ++y) png_write_row(png, const_cast<png_bytep>(pixels + y * 320));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

bool WritePicturePreviews(const std::vector<uint8_t>& records, const std::string& folder) {
  for (size_t n = 0; n < records.size() / kPictureRecordBytes; ++n) {
    const uint8_t* record = records.data() + n * kPictureRecordBytes;
    const std::string path = folder + "/picture" + std::to_string(n + 1) + ".png";
    if (!WritePng(path, record, record + kPaletteBytes + 4)) return false;
  }
  return true;
}
