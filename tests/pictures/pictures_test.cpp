// The five picture records: their layout, the shared palette, the entries the pixels may use,
// and that the builder paints the same bytes every time.
#include "tools/resources/pictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// A record is 256 colours of 3 bytes, then the image: 4 header bytes, 320 x 200 pixels and 2
// closing bytes, so 768 + 64006 = 64774.
constexpr size_t kPalette = 768, kImage = 64006, kRecord = 64774;

// Painted on first use and kept for the whole run, so the returned reference and the pointers
// taken from it stay valid.
const std::vector<uint8_t>& Records() {
  static const std::vector<uint8_t> records = BuildPictureRecords();
  return records;
}

// Counts from 1 to 5; picture 5 starts at byte 4 x 64774 = 259096.
const uint8_t* Record(int number) {
  return Records().data() + (number - 1) * kRecord;
}
// Skips the palette and the two 16-bit size words, leaving 64000 pixels in rows of 320 without
// padding.
const uint8_t* Pixels(int number) {
  return Record(number) + kPalette + 4;
}

TEST(Pictures, FiveRecordsInTheScreenImageFormat) {
  // Must hold before the loop, which would otherwise read past the end of a shorter buffer.
  ASSERT_EQ(Records().size(), 5 * kRecord);
  ASSERT_EQ(kRecord, kPalette + kImage);
  for (int number = 1; number <= 5; ++number) {
    SCOPED_TRACE(number);
    const uint8_t* image = Record(number) + kPalette;
    // Low byte first: 63 + 1 x 256 = 319.
    EXPECT_EQ(image[0] | image[1] << 8, 319);  // width - 1
    EXPECT_EQ(image[2] | image[3] << 8, 199);  // height - 1
    EXPECT_EQ(image[kImage - 2], 0);
    EXPECT_EQ(image[kImage - 1], 0);
  }
}

// Six bits allow 0 to 63 for each component. The other four palettes are compared with the first
// byte for byte, so checking the range once covers them all.
TEST(Pictures, OnePaletteOfSixBitColoursForAll) {
  const uint8_t* first = Record(1);
  for (size_t i = 0; i < kPalette; ++i) EXPECT_LE(first[i], 63) << "byte " << i;
  for (int number = 2; number <= 5; ++number)
    EXPECT_TRUE(std::equal(first, first + kPalette, Record(number))) << "picture " << number;
  // Entry 0 is the black that the intro's captions also use as their background.
  EXPECT_EQ(first[0] | first[1] | first[2], 0);
}

TEST(Pictures, PixelsKeepOffTheStandardColours) {
  for (int number = 1; number <= 5; ++number) {
    const uint8_t* pixels = Pixels(number);
    int offending = 0;
    // Entries 1 to 44 are forbidden, while 0 and 45 upwards are allowed. Counting gives one
    // failure for a picture instead of one for each pixel.
    for (int i = 0; i < 64000; ++i) offending += pixels[i] >= 1 && pixels[i] <= 44;
    EXPECT_EQ(offending, 0) << "picture " << number;
  }
}

TEST(Pictures, EveryBuildPaintsTheSameBytes) {
  // Compares a second build in the same process with the stored one, so state left over from the
  // first painting would show up here.
  EXPECT_EQ(BuildPictureRecords(), Records());
}

// The menus' windows (background 15, 20, 20) must stand out over picture 5.
TEST(Pictures, MenuBackgroundStaysDark) {
  const uint8_t* palette = Record(5);
  const uint8_t* pixels = Pixels(5);
  double sum = 0;
  for (int i = 0; i < 64000; ++i) {
    const uint8_t* c = palette + 3 * pixels[i];
    sum += c[0] + c[1] + c[2];
  }
  // The mean sum of red, green and blue must stay below 55 / 2 = 27.5, half the brightness of the
  // window background.
  EXPECT_LT(sum / 64000, (15 + 20 + 20) / 2.0);
}

TEST(Pictures, PreviewsShowTheRecordsAsIndexedPngs) {
  const std::string folder = "previews";
  // An existing folder is no error here, so the test can run again in the same directory.
  std::filesystem::create_directory(folder);
  ASSERT_TRUE(WritePicturePreviews(Records(), folder));
  ASSERT_TRUE(std::filesystem::exists(folder + "/picture5.png"));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder + "/picture1.png").c_str()));
  // The format must be set between the two read calls, and before the buffers are sized, because
  // both size macros depend on it. With a colour map each pixel takes one byte.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<uint8_t> indices(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0, colours.data()));
  ASSERT_EQ(image.width, 320u);
  ASSERT_EQ(image.height, 200u);
  const uint8_t* palette = Record(1);
  // Steps of 997 give 65 samples, each 37 columns further on than the last, so they spread over
  // the picture.
  for (int i = 0; i < 64000; i += 997) {
    const uint8_t* c = palette + 3 * Pixels(1)[i];
    const uint8_t* shown = colours.data() + 3 * indices[i];
    // Compares colours, not indices, since the reader's colour map need not keep the record's
    // numbering. Six bits widen to eight: 63 becomes 252 + 3 = 255 and 32 becomes 128 + 2 = 130.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(shown[k], c[k] * 4 + c[k] / 16) << "pixel " << i;
  }
}

}  // namespace
