// The uncompressed PNG encoder of the browser build must give the pixels libpng's files give,
// for the screen, the text page (several stored blocks) and the true-colour pictures.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/png_encode.h"

namespace {
// Reads a file back through libpng as 8-bit RGBA, so palette and true-colour files can be compared
// alike. An empty result means libpng refused the file; width and height then keep the caller's
// values.
std::vector<uint8_t> DecodeRgba(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  return pixels;
}

struct Shape {
  int width, height, colourType, sampleBytes;
};

TEST(StoredPng, DecodesToTheSamePixelsAsLibpng) {
  const auto folder = std::filesystem::temp_directory_path() / "velunor-png-stored";
  std::filesystem::create_directories(folder);
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7 + i / 3);
  // Colour type 3 is a palette index per pixel, 2 is RGB and 6 is RGBA. With one filter byte per
  // row, 640 x 400 gives 256400 bytes and 256 x 256 RGBA gives 262400; a stored block holds at
  // most 65535, so they need at least four and five blocks.
  for (const Shape shape : {Shape{1, 1, 3, 1}, Shape{320, 200, 3, 1}, Shape{640, 400, 3, 1},
                            Shape{33, 17, 2, 3}, Shape{256, 256, 6, 4}}) {
    std::vector<uint8_t> pixels(static_cast<size_t>(shape.width) * shape.height *
                                shape.sampleBytes);
    // The i / 640 term shifts a pattern that would otherwise repeat every 256 bytes.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 31 + i / 640);
    const PngImage image{shape.width,
                         shape.height,
                         shape.colourType,
                         shape.sampleBytes,
                         pixels.data(),
                         shape.colourType == 3 ? palette.data() : nullptr,
                         shape.colourType == 3 ? 256 : 0};
    const std::string stored = (folder / "stored.png").string();
    const std::string reference = (folder / "libpng.png").string();
    using Encoder = bool (*)(FILE*, const PngImage&);
    for (const auto& [path, encode] :
         {std::pair<std::string, Encoder>{stored, EncodeStoredPng}, {reference, EncodePng}}) {
      FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_TRUE(file) << path;
      EXPECT_TRUE(encode(file, image)) << path;
      // Closing flushes the file, which must be complete before DecodeRgba opens it by name.
      std::fclose(file);
    }
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<uint8_t> a = DecodeRgba(stored, w1, h1), b = DecodeRgba(reference, w2, h2);
    ASSERT_FALSE(a.empty()) << shape.width << " x " << shape.height << ": not a valid PNG";
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_TRUE(a == b) << shape.width << " x " << shape.height << " type " << shape.colourType;
  }
  if (!HasFailure())
    std::filesystem::remove_all(folder);
  else
    ADD_FAILURE() << "kept " << folder;
}
}  // namespace
