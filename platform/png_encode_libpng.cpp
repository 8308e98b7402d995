/*
 * Encodes 8-bit image rows as a PNG through libpng, onto a stream that the caller opened and still
 * has to close. Header, optional palette, rows and end go out in the order libpng demands. An
 * error in any of these steps lands at the setjmp, which makes the result false and skips to the
 * shared cleanup.
 */
#include <png.h>

#include <cstdio>

#include "platform/png_encode.h"

bool EncodePng(FILE* file, const PngImage& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  // libpng reports an error by jumping back here; ok is only set after the jump.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, image.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    if (image.palette) {
      for (int i = 0; i < image.entries; ++i)
        palette[i] = {image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2]};
      png_set_PLTE(png, info, palette, image.entries);
    }
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(image.width) * image.sampleBytes;
    for (int y = 0; y < image.height; ++y)
      png_write_row(png, const_cast<png_bytep>(image.pixels + static_cast<size_t>(y) * rowBytes));
    png_write_end(png, nullptr);
  }
  // A null png is accepted here, so this one call serves every outcome, a failed creation
  // included.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}
