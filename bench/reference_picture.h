// The tests' reference pictures of the game (320 x 200, 256 colours) as the benchmarks read
// them: the pixels and the colours, 8 bits a component.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#ifndef VELUNOR_REFERENCES_DIR
#define VELUNOR_REFERENCES_DIR "tests/references"
#endif

struct Picture {
  std::string name;
  std::vector<uint8_t> pixels;  // 320 x 200
  uint8_t rgb[768] = {};
};

inline bool ReadPicture(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  if (image.width != 320 || image.height != 200) {
    png_image_free(&image);
    return false;
  }
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, picture.rgb) != 0;
}
