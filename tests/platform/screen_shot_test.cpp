/*
 * Checks what screen shots write and which paths a side file may be opened under. The shot tests
 * start from a headless platform, draw in text or graphics mode, let a one-line input script take
 * the shot, then read the file back and compare it with what was drawn. The side file test puts
 * links, a pipe and a folder beside the game's files and asks OpenSideFile for each. File names
 * are relative to the current folder, which must already hold velunor.dat.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/side_file.h"
#include "platform/text_page.h"
#include "tests/support/reference_images.h"
#include "tests/support/test_files.h"

namespace {
class ScreenShotTest : public testing::Test {
 protected:
  void SetUp() override { PlatformInitHeadlessForTests(); }
  // Delay(1) moves the clock so that the loaded script takes its shot; the callers read the file
  // straight afterwards. A failed ASSERT leaves only this helper, not the calling test.
  static void Shoot(const char* name) {
    const std::string script = std::string("shot ") + name + "\n";
    ASSERT_STREQ(LoadInputScriptForTests(script.c_str()), "");
    Delay(1);
  }
};

TEST_F(ScreenShotTest, TextModePngShowsTheGlyphsInTheTextColours) {
  TextColor(14);
  TextWrite(Cp437("█"));  // the full block: all 8 x 16 pixels of the cell lit
  TextColor(1);
  TextGotoXY(80, 24);  // the last column: the cursor wraps to row 25
  TextWrite("_");
  Shoot("text.png");
  IndexedImage image;
  ASSERT_TRUE(ReadIndexedPng("text.png", image));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(image.pixels[y * 640 + x], 14) << x << "," << y;
  EXPECT_EQ(image.pixels[8], 0);  // the blank next to it
  int underscore = 0;
  // Column 80, row 24 starts at x = 79 * 8 = 632 and y = 23 * 16 = 368. The bounds ask for some
  // lit pixels but fewer than four full rows of the cell.
  for (int y = 368; y < 384; ++y)
    for (int x = 632; x < 640; ++x) underscore += image.pixels[y * 640 + x] == 1;
  EXPECT_GT(underscore, 0);
  EXPECT_LT(underscore, 8 * 4);
  // Yellow of the text mode is 255, 255, 85; the PNG palette reads back at a quarter.
  EXPECT_EQ(image.registers[3 * 14 + 0], 255 / 4);
  EXPECT_EQ(image.registers[3 * 14 + 2], 85 / 4);
}

TEST_F(ScreenShotTest, TextFileHasTwentyFiveUtf8Lines) {
  TextWriteLn(Cp437("Überprüfe Parameter   : Keine Parameter"));
  TextGotoXY(10, 3);
  TextWrite(Cp437("«ß»"));
  Shoot("page.txt");
  std::ifstream in("page.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Row 1, the empty row 2 and row 3 with nine blanks before column 10 make three lines; 22 more
  // line ends complete the 25. Blanks after a row's last character are not written.
  EXPECT_EQ(text.str(),
            "Überprüfe Parameter   : Keine Parameter\n\n         «ß»\n" + std::string(22, '\n'));
}

TEST_F(ScreenShotTest, GraphicsPngKeepsPixelsAndWidensTheRegisters) {
  installuserdriver("velunor", [] { return 0; });
  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  putpixel(0, 0, 7);
  putpixel(319, 199, 200);
  // Plain multiplication by 4 would give 252, 64 and 4 here, so the first two components show
  // whether the top bits are added in below.
  setrgbpalette(200, 63, 16, 1);
  Shoot("screen.png");
  std::ifstream in("screen.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The PLTE chunk holds 256 entries; entry 200 is 63*4+3, 16*4+1, 1*4+0.
  const size_t plte = bytes.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  // A PNG chunk keeps its length, high byte first, in the four bytes before its name.
  EXPECT_EQ(static_cast<uint8_t>(bytes[plte - 1]), 0);  // 768 = 0x300
  EXPECT_EQ(static_cast<uint8_t>(bytes[plte - 2]), 3);
  const size_t entry = plte + 4 + 3 * 200;
  EXPECT_EQ(static_cast<uint8_t>(bytes[entry]), 255);
  EXPECT_EQ(static_cast<uint8_t>(bytes[entry + 1]), 65);
  EXPECT_EQ(static_cast<uint8_t>(bytes[entry + 2]), 4);
  IndexedImage image;
  ASSERT_TRUE(ReadIndexedPng("screen.png", image));
  ASSERT_EQ(image.width, 320);
  EXPECT_EQ(image.pixels[0], 7);
  EXPECT_EQ(image.pixels[319 + 199 * 320], 200);
  EXPECT_EQ(image.pixels[1], 0);
  closegraph();
}
}  // namespace

namespace {
namespace fs = std::filesystem;

// The key record, the frame log, the shots and Ctrl+F12 all open their file here. None of them
// may overwrite a file of the game, under its name or another, nor write where a link points,
// nor wait on a pipe.
TEST(SideFileTest, RefusesTheGamesFilesLinksAndPipes) {
  const std::string outside = fs::current_path().string() + "-outside";
  fs::create_directories(outside);
  for (const char* name : {"velunor.his", "velunor.doc"}) std::ofstream(name) << "keep";
  const Bytes resources = ReadFileBytes("velunor.dat");
  // The target does not exist, so opening through the link would create it; the check after the
  // loop looks for that.
  fs::create_symlink(outside + "/target", "link.txt");
  // A hard link is the same file under an unrelated name, so comparing paths cannot reveal it.
  fs::create_hard_link("velunor.dat", "resources.png");
  // Opening a pipe for writing normally blocks until a reader comes, so waiting on it would hang
  // the loop below.
  mkfifo("pipe.txt", 0600);
  fs::create_directory("folder.png");
  const std::vector<std::string> refused = {
      "velunor.his",   "velunor.dat",
      "velunor.bgi",   "velunor.doc",
      "./velunor.dat", "../" + fs::current_path().filename().string() + "/velunor.his",
      "resources.png", "link.txt",
      "pipe.txt",      "folder.png"};
  for (const std::string& path : refused) {
    std::string why;
    FILE* file = OpenSideFile(path, why);
    EXPECT_EQ(file, nullptr) << path;
    if (file) std::fclose(file);
    EXPECT_NE(why, "") << path;
  }
  EXPECT_EQ(ReadFileText("velunor.his"), "keep");
  EXPECT_EQ(ReadFileText("velunor.doc"), "keep");
  EXPECT_EQ(ReadFileBytes("velunor.dat"), resources);
  EXPECT_FALSE(FileExists(outside + "/target"));

  // An ordinary new name must still open, or refusing everything would pass.
  std::string why;
  FILE* file = OpenSideFile("record.txt", why);
  ASSERT_NE(file, nullptr) << why;
  std::fclose(file);
  for (const char* name : {"velunor.his", "velunor.doc", "link.txt", "resources.png", "pipe.txt",
                           "folder.png", "record.txt"})
    fs::remove(name);
  fs::remove_all(outside);
}
}  // namespace
