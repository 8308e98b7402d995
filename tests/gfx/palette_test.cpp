/*
 * Checks colours in the three places where they live: Palette in memory, the colour registers last
 * sent, and the pixels that refer to them. Setting single entries or a ramp changes Palette alone,
 * the fades bring Palette and registers to the same end, and a picture shown without a fade
 * changes only the registers. The picture tests read a small resource file that their fixture
 * writes first. The count of tables sent and the program clock show how many steps a fade took and
 * how long it waited.
 */
#include <filesystem>
#include <fstream>

#include "gfx/windows.h"
#include "platform/resource_regions.h"
#include "tests/gfx/gfx_fixture.h"

namespace fs = std::filesystem;

namespace {

struct StandardColour {
  int index;
  uint8_t red, green, blue;
};

// The colours every window relies on, as a player sees them.
std::vector<StandardColour> StandardColours() {
  // Entries 0, 10 and 11 are missing on purpose of the comparison: SetStandardColours has to leave
  // them as they were.
  std::vector<StandardColour> colours = {{1, 15, 20, 20}, {2, 35, 35, 35}, {3, 25, 25, 25},
                                         {4, 40, 10, 10}, {5, 10, 40, 10}, {6, 10, 10, 30},
                                         {7, 20, 40, 40}, {8, 20, 50, 10}, {9, 40, 10, 40},
                                         {12, 0, 55, 0},  {13, 15, 0, 0},  {14, 45, 0, 0}};
  struct Ramp {
    int first, r, g, b;
  } ramps[] = {{15, 1, 0, 0}, {19, 1, 1, 0}, {23, 1, 0, 1}, {27, 0, 1, 0},
               {31, 0, 1, 1}, {35, 1, 1, 1}, {39, 0, 0, 1}};
  for (const Ramp& ramp : ramps)
    for (int k = 0; k < 4; ++k) {
      // The four steps of a ramp are 45, 50, 55 and 60, and the seven ramps fill entries 15 to 42.
      // The second entry of the ramp at 19 is therefore entry 20 with 50, 50, 0.
      const auto m = static_cast<uint8_t>(45 + 5 * k);
      colours.push_back({ramp.first + k, static_cast<uint8_t>(ramp.r * m),
                         static_cast<uint8_t>(ramp.g * m), static_cast<uint8_t>(ramp.b * m)});
    }
  return colours;
}

// Two pictures of our own in a velunor.dat of a scratch folder: picture 1 with a palette of
// every kind of component (0, 63, odd values), picture 2 with an all-black palette.
class Pictures : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    home_ = fs::current_path();
    const fs::path folder = home_ / "pictures";
    fs::create_directories(folder);
    // The folder is not removed after a test, so the copy has to replace an existing file instead
    // of throwing.
    fs::copy_file(home_ / kDriverFileName, folder / kDriverFileName,
                  fs::copy_options::overwrite_existing);
    fs::current_path(folder);
    for (int e = 0; e < 256; ++e)
      colours_[e] = {static_cast<uint8_t>(e % 64), static_cast<uint8_t>(63 - e % 64),
                     static_cast<uint8_t>((e * 5) % 64)};
    // The stream closes when SetUp ends, so the file is complete before a test shows a picture.
    std::ofstream out(kResourceFileName, std::ios::binary);
    for (int number = 1; number <= 2; ++number) {
      std::vector<uint8_t> record(kPictureRecordBytes, 0);
      if (number == 1) std::memcpy(record.data(), colours_, kPaletteBytes);
      uint8_t* image = record.data() + kPaletteBytes;
      // The image starts with its width and height, each less one, as 16-bit values with the low
      // byte first: 319 is stored as 63, 1.
      image[0] = 319 & 0xFF, image[1] = 319 >> 8, image[2] = 199, image[3] = 0;
      // The pixels run from 45 to 244, clear of the standard colours. At the start of the second
      // row i is 320, which gives 45 + 321 % 200 = 166 in picture 1 and 45 + 641 % 200 = 86 in
      // picture 2. PicturePixels repeats the formula, so the two must change together.
      for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        image[4 + i] = static_cast<uint8_t>(45 + (i * number + i / 320) % 200);
      out.write(reinterpret_cast<const char*>(record.data()), record.size());
    }
  }
  void TearDown() override { fs::current_path(home_); }

  static std::vector<uint8_t> PicturePixels(int number) {
    std::vector<uint8_t> pixels(kScreenWidth * kScreenHeight);
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
      pixels[i] = static_cast<uint8_t>(45 + (i * number + i / 320) % 200);
    return pixels;
  }

  fs::path home_;
  ColourTable colours_;
};

}  // namespace

TEST_F(GfxTest, StandardColoursSetTheirEntriesOnlyAndSendOnce) {
  for (int e = 0; e < 256; ++e) Palette[e] = {7, 8, 9};
  SetStandardColours();
  std::vector<uint8_t> expected(768);
  for (int e = 0; e < 256; ++e)
    expected[3 * e] = 7, expected[3 * e + 1] = 8, expected[3 * e + 2] = 9;
  for (const StandardColour& c : StandardColours()) {
    expected[3 * c.index] = c.red;
    expected[3 * c.index + 1] = c.green;
    expected[3 * c.index + 2] = c.blue;
  }
  EXPECT_EQ(PaletteBytes(), expected);
  EXPECT_EQ(Registers(), expected);
  EXPECT_EQ(ColourTableLoads(), 1u);
}

TEST_F(GfxTest, RampWithoutColourIsBlackAndNothingIsSentUntilAsked) {
  for (int e = 0; e < 256; ++e) Palette[e] = {1, 2, 3};
  // The ramp covers entries 100 to 103; its neighbours 99 and 104 are checked below for an
  // overrun.
  SetColourRamp(0, 0, 0, 100);
  SetPaletteEntry(200, 63, 0, 63);
  for (int e = 100; e < 104; ++e) {
    EXPECT_EQ(Palette[e].red + Palette[e].green + Palette[e].blue, 0) << e;
  }
  EXPECT_EQ(Palette[104].red, 1);
  EXPECT_EQ(Palette[99].blue, 3);
  EXPECT_EQ(Palette[200].red, 63);
  EXPECT_EQ(Palette[200].green, 0);
  EXPECT_EQ(ColourTableLoads(), 0u);
}

TEST_F(Pictures, FadeInReachesThePicturePaletteInSixtyFourSteps) {
  DelayFactor = 40;
  for (int e = 0; e < 256; ++e) Palette[e] = {50, 50, 50};
  ShowPicture(1, 1);
  EXPECT_EQ(PaletteBytes(), PaletteBytes(colours_));
  EXPECT_EQ(Registers(), PaletteBytes(colours_));
  EXPECT_EQ(Screen(), PicturePixels(1));
  // One black table first, then one per step, each followed by DelayFactor div 2 ms.
  EXPECT_EQ(ColourTableLoads(), 65u);
  // A component of 63 needs 63 steps up from black, so 64 are enough for any picture. At 40 div 2
  // = 20 ms each they take 1280 ms.
  EXPECT_EQ(ProgramMicros(), 64u * 20 * 1000);
}

TEST_F(Pictures, FadeInOfAnAllBlackPictureSendsSixtyFiveBlackTables) {
  // An odd factor pins down the whole-number division: 3 div 2 waits 1 ms a step.
  DelayFactor = 3;
  for (int e = 0; e < 256; ++e) Palette[e] = {50, 50, 50};
  ShowPicture(2, 1);
  EXPECT_EQ(PaletteBytes(), std::vector<uint8_t>(768, 0));
  EXPECT_EQ(Registers(), std::vector<uint8_t>(768, 0));
  EXPECT_EQ(ColourTableLoads(), 65u);
  EXPECT_EQ(ProgramMicros(), 64u * 1 * 1000);
  EXPECT_EQ(Screen(), PicturePixels(2));
}

TEST_F(Pictures, WithoutFadeTheRegistersShowThePictureUntilAWindowSendsPalette) {
  // The factor has no part in the time expected below: five retraces are 71428.57 microseconds,
  // rounded up to 71429.
  DelayFactor = 40;
  SetStandardColours();
  // Gives the entries used by the picture's pixels a colour of their own in Palette, so that the
  // registers tell which of the two tables was sent last.
  for (int e = 43; e < 256; ++e) Palette[e] = {1, 2, 3};
  const auto before = PaletteBytes();
  const uint64_t loads = ColourTableLoads();
  ShowPicture(1, 0);
  EXPECT_EQ(PaletteBytes(), before);
  EXPECT_EQ(Registers(), PaletteBytes(colours_));
  EXPECT_EQ(ColourTableLoads(), loads + 1);
  // Held for five retraces of 1/70 s, so that pictures shown one after another are seen.
  EXPECT_EQ(ProgramMicros(), (5u * 1000000 + 69) / 70);
  EXPECT_EQ(Screen(), PicturePixels(1));

  DelayFactor = 0;
  OpenWindow(10, 10, 60, 40, 1);
  // The picture around the window is now in the colours of Palette, not its own.
  EXPECT_EQ(Registers(), before);
  EXPECT_EQ(Pixel(0, 0), PicturePixels(1)[0]);
  RestoreUnder(1);
}

// Palette is already black here, so no component moves, yet no step is skipped. Each waits 40 div
// 4 = 10 ms, half as long as in a fade-in.
TEST_F(GfxTest, FadeToBlackOnBlackStillSendsAndWaitsEveryStep) {
  DelayFactor = 40;
  FadeToBlack();
  EXPECT_EQ(ColourTableLoads(), 64u);
  EXPECT_EQ(ProgramMicros(), 64u * 10 * 1000);
  EXPECT_EQ(Registers(), std::vector<uint8_t>(768, 0));
}

TEST_F(GfxTest, FadeToBlackTakesEveryComponentDownToZero) {
  // The components span 0 to 63: a 63 needs 63 of the 64 steps, while one that starts at 0 must
  // stay there and not wrap round to 255.
  for (int e = 0; e < 256; ++e)
    Palette[e] = {static_cast<uint8_t>(e % 64), 63, static_cast<uint8_t>(e & 1)};
  FadeToBlack();
  EXPECT_EQ(PaletteBytes(), std::vector<uint8_t>(768, 0));
  EXPECT_EQ(Registers(), std::vector<uint8_t>(768, 0));
  EXPECT_EQ(ColourTableLoads(), 64u);
}

TEST_F(GfxTest, FadeStepMovesEachDifferingComponentByOne) {
  // The empty braces make the rest of the target black, so entries 4 and 7 differ from it too and
  // would drop to 9 if the step ran beyond its range.
  ColourTable target{};
  for (int e = 0; e < 256; ++e) Palette[e] = {10, 10, 10};
  target[5] = {12, 10, 0};
  target[6] = {63, 63, 63};
  FadeStep(target, 5, 6);
  // From 10, red goes up towards 12, green has arrived and blue goes down towards 0. The distance
  // does not matter: entry 6 also moves by one towards 63.
  EXPECT_EQ(Palette[5].red, 11);
  EXPECT_EQ(Palette[5].green, 10);
  EXPECT_EQ(Palette[5].blue, 9);
  EXPECT_EQ(Palette[6].red, 11);
  // Outside first..last nothing moves.
  EXPECT_EQ(Palette[4].red, 10);
  EXPECT_EQ(Palette[7].blue, 10);
}
