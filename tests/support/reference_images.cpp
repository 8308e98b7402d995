/*
 * Compares indexed screens with stored PNGs and reads and writes those PNGs. A comparison takes
 * the live screen or an image handed in, loads the reference of that name and counts differing
 * pixels and colour components separately. In update mode it writes the reference and returns
 * before reading anything, so a new scene needs no existing file. Both sides hold 6-bit colour
 * components, because reading undoes the widening to 8 bits done for the PNG.
 */
#include "tests/support/reference_images.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/graphics.h"
#include "platform/png_file.h"

namespace {

// Lets a unique_ptr close the FILE on each return path of the reader, including the one taken
// after a libpng error.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

// Only the exact text "1" switches updating on; "0", "true" or an empty value leave the references
// alone.
bool UpdatingReferences() {
  const char* value = std::getenv("VELUNOR_UPDATE_REFERENCES");
  return value && std::strcmp(value, "1") == 0;
}

// Copies the pixels and all 256 x 3 = 768 register bytes, so drawing afterwards does not alter the
// image.
IndexedImage CurrentScreen() {
  IndexedImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.pixels.assign(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight);
  image.registers.assign(ColourRegisters(), ColourRegisters() + 768);
  return image;
}

std::string ReferencePath(const std::string& name) {
  return std::string(VELUNOR_TESTS_DIR) + "/references/" + name + ".png";
}

bool WriteIndexedPng(const std::string& path, const IndexedImage& image) {
  // The writer below receives bare pointers and cannot check lengths, so an image whose vectors do
  // not fit its size is refused here.
  if (image.width <= 0 || image.height <= 0 || image.registers.size() != 768 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return false;
  return WriteRegisterPng(path, image.width, image.height, image.pixels.data(),
                          image.registers.data());
}

// On failure `image` may be untouched or partly filled, so callers must look at the result before
// using it.
bool ReadIndexedPng(const std::string& path, IndexedImage& image) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // libpng reports errors by jumping back to this point, so it must be set before the first
  // reading call. `file` is created earlier and is still closed on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // The row buffers below hold exactly one byte a pixel; a format with wider rows would write past
  // them.
  bool ok =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
  png_colorp palette = nullptr;
  int entries = 0;
  if (ok) ok = png_get_PLTE(png, info, &palette, &entries) != 0;
  if (ok) {
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    // A PNG palette may have fewer than 256 entries; the registers it does not cover stay 0.
    image.registers.assign(768, 0);
    // v * 4 + v div 16 stays below (v + 1) * 4 for v up to 63, so dividing by 4 gives v back.
    for (int i = 0; i < entries && i < 256; ++i) {
      // For example, 63 is stored as 63 * 4 + 3 = 255, and 255 / 4 gives 63 again.
      image.registers[3 * i] = palette[i].red / 4;
      image.registers[3 * i + 1] = palette[i].green / 4;
      image.registers[3 * i + 2] = palette[i].blue / 4;
    }
    for (int y = 0; y < image.height; ++y)
      png_read_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width, nullptr);
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

testing::AssertionResult MatchesReferenceImage(const std::string& name) {
  return MatchesReferenceImage(name, CurrentScreen());
}

testing::AssertionResult MatchesReferenceImage(const std::string& name,
                                               const IndexedImage& current) {
  const std::string reference = ReferencePath(name);
  if (UpdatingReferences()) {
    if (!WriteIndexedPng(reference, current))
      return testing::AssertionFailure() << "cannot write " << reference;
    return testing::AssertionSuccess() << "rewrote " << reference;
  }

  IndexedImage expected;
  const std::string actual = name + ".actual.png";
  // Saves the current screen before starting the message, so it may be called only on paths that
  // really fail.
  auto failure = [&]() {
    WriteIndexedPng(actual, current);
    return testing::AssertionFailure() << "scene \"" << name << "\": ";
  };
  if (!ReadIndexedPng(reference, expected))
    return failure() << "no readable reference " << reference
                     << " (run with VELUNOR_UPDATE_REFERENCES=1 to write it)";
  // The loops below index both images with the same positions, so sizes have to agree first.
  if (expected.width != current.width || expected.height != current.height ||
      current.pixels.size() != static_cast<size_t>(current.width) * current.height ||
      current.registers.size() != 768)
    return failure() << "reference is " << expected.width << " x " << expected.height
                     << ", the screen " << current.width << " x " << current.height;

  int pixelDiffs = 0, registerDiffs = 0;
  std::ostringstream first;
  for (size_t i = 0; i < current.pixels.size(); ++i) {
    if (current.pixels[i] == expected.pixels[i]) continue;
    // Only the first difference is described, the rest are counted. In a 320-wide image, index
    // 6410 is reported as (10, 20).
    if (pixelDiffs++ == 0)
      first << " first at (" << i % current.width << ", " << i / current.width
            << "): " << int(current.pixels[i]) << " instead of " << int(expected.pixels[i]) << ";";
  }
  for (int r = 0; r < 768; ++r) {
    // The register's low six bits are what the display shows, and what the PNG keeps.
    if ((current.registers[r] & 63) == expected.registers[r]) continue;
    if (registerDiffs++ == 0)
      first << " first register " << r / 3 << " component " << r % 3 << ": "
            << int(current.registers[r]) << " instead of " << int(expected.registers[r]) << ";";
  }
  if (pixelDiffs == 0 && registerDiffs == 0) return testing::AssertionSuccess();
  return failure() << pixelDiffs << " pixels and " << registerDiffs
                   << " register components differ;" << first.str() << " the screen is saved as "
                   << (std::filesystem::current_path() / actual).string();
}
