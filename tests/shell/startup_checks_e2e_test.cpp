// The start-up check list of the real program: its lines, its fatal errors, velunor.doc.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/resource_regions.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"

namespace {

// Reads from the build's game folder, not from a run's own folder, so a test can alter the
// returned text and hand it to Start as a replacement file.
std::string GameFile(const std::string& name) {
  return ReadFileText(GameDir() + "/" + name);
}

// RunVelunor copies velunor.dat and velunor.bgi first and writes `files` afterwards, so an entry
// with one of those names replaces the copy for this run only. An empty script leaves
// VELUNOR_INPUT unset.
VelunorRun Start(std::vector<std::string> args, std::string script = {},
                 std::vector<std::pair<std::string, std::string>> files = {}) {
  VelunorOptions options;
  options.args = std::move(args);
  options.script = std::move(script);
  options.files = std::move(files);
  return RunVelunor(options);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The checks take 6 x 500 ms of labels, then 1000 + 200 ms; picture 1 then fades in, one
// step of DelayFactor div 2 ms at a time, each step raising every component by one.
int FadeStepsShownAt(const std::vector<std::string>& args, int msAfterChecks) {
  VelunorOptions options;
  options.args = args;
  // 6 x 500 + 1000 + 200 = 4200 ms, so msAfterChecks counts from the beginning of the fade.
  options.script = "wait " + std::to_string(4200 + msAfterChecks) + "\nshot fade.png\n";
  const VelunorRun run = RunVelunor(options);
  IndexedImage shot;
  // -1 equals none of the expected step counts, so a missing or unreadable shot fails the
  // comparison, and max_element below never sees an empty vector.
  if (!ReadIndexedPng(run.Path("fade.png"), shot)) return -1;
  return *std::max_element(shot.registers.begin(), shot.registers.end());
}

TEST(StartupChecks, TheCheckListOfAnOrdinaryStart) {
  const VelunorRun run = Start({"no_intro"}, "wait 100\n");
  // The script runs out while the program is still going, which ends it with 3; leaving through
  // the menu would give 0.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_TRUE(Contains(run.out,
                       "Überprüfe Parameter   : O.K.\n"
                       "Suche BGI-Treiber     : Vorhanden\n"
                       "Überprüfe Grafikmodus : O.K.\n"
                       "Suche <VELUNOR.DAT>   : Vorhanden\n"
                       "Suche nach Link-Viren : Checksumme O.K.\n"
                       "Suche <VELUNOR.DOC>   : Schreibe <VELUNOR.DOC> ( 14788 )\n"))
      << run.out;
  // Start was given no velunor.doc and RunVelunor does not copy one, so the file read here was
  // written by the program itself.
  EXPECT_EQ(run.ReadFile("velunor.doc"), StoredDocumentation());
}

TEST(StartupChecks, ArgumentsThatAreNotRecognised) {
  // No argument at all, the switch in capitals, and words that are not complete numbers must all
  // lead to the same line.
  for (const auto& args : {std::vector<std::string>{}, {"NO_INTRO"}, {"12x", "-"}}) {
    const VelunorRun run = Start(args, "wait 100\n");
    EXPECT_TRUE(Contains(run.out, "Überprüfe Parameter   : Keine Parameter\n")) << run.out;
  }
}

// The pace is kept in one byte: 300 becomes 300 - 256 = 44 and -1 becomes 255, while $20 is read
// as hexadecimal 32. For 300 a step lasts 44 div 2 = 22 ms, 401 div 22 is 18, and the step shown
// at once makes 19. Without a number the pace is 40.
TEST(StartupChecks, TheNumberSetsThePaceOfEveryAnimation) {
  struct Case {
    std::vector<std::string> args;
    int steps;  // after 401 ms of the fade: 401 div (DelayFactor div 2) + 1
  } cases[] = {
      {{"no_intro"}, 21},               // 40
      {{"no_intro", "25"}, 34},         // 25
      {{"no_intro", "300"}, 19},        // 44
      {{"-1", "no_intro"}, 4},          // 255
      {{"no_intro", "$20"}, 26},        // 32
      {{"no_intro", "300", "25"}, 34},  // the last number wins
  };
  for (const Case& c : cases) EXPECT_EQ(FadeStepsShownAt(c.args, 401), c.steps) << c.args.back();
}

TEST(StartupChecks, MissingFilesEndInTheirFatalErrors) {
  struct Case {
    const char* removed;
    // The label of the failing check. The expected text continues with a line break right after
    // the colon, which proves that the check printed no result.
    const char* lastLine;
    const char* reason;
  } cases[] = {
      {"velunor.bgi", "Suche BGI-Treiber     :", "BGI-Treiber ist nicht vorhanden"},
      {"velunor.dat", "Suche <VELUNOR.DAT>   :", "Hauptdatei <VELUNOR.DAT> ist nicht vorhanden"},
  };
  for (const Case& c : cases) {
    VelunorOptions options;
    options.args = {"no_intro"};
    // The automatic copy would bring back the file that has to be absent, so the loop below hands
    // in the remaining one itself.
    options.copyGameFiles = false;
    for (const char* name : {"velunor.dat", "velunor.bgi"})
      if (std::string(name) != c.removed) options.files.push_back({name, GameFile(name)});
    const VelunorRun run = RunVelunor(options);
    // A fatal error returns 0 just as an orderly end does, so only the printed text tells the two
    // apart.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Contains(run.out, std::string(c.lastLine) +
                                      "\nEin schwerwiegender Fehler ist aufgetreten\n"
                                      "Das Programm mußte abgebrochen werden\nGrund : " +
                                      c.reason +
                                      "\nZur Fehlerbehebung bitte <VELUNOR.DOC> lesen\n\n"))
        << run.out;
  }
}

// The three-byte file replaces the real driver. It exists, so the search for the driver passes and
// the failure shows one check later, at the graphics mode.
TEST(StartupChecks, AnInvalidDriverFileFailsTheGraphicsTest) {
  const VelunorRun run = Start({"no_intro"}, {}, {{"velunor.bgi", "BGI"}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.out, "Überprüfe Grafikmodus :\nEin schwerwiegender Fehler"));
  EXPECT_TRUE(Contains(run.out, "Grund : Grafikmodus MCGA nicht einschaltbar\n"));
}

TEST(StartupChecks, AnAlteredIntegrityRecordIsTakenForAVirus) {
  std::string data = GameFile("velunor.dat");
  // Flipping one bit changes the byte whatever its value was and leaves the file size alone, so
  // only the contents of the record can give the change away.
  data[kIntegrityRecordOffset + 20] ^= 1;
  const VelunorRun run = Start({"no_intro"}, {}, {{"velunor.dat", data}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(
      Contains(run.out, "Suche nach Link-Viren :\nEin schwerwiegender Fehler ist aufgetreten\n"));
  EXPECT_TRUE(Contains(
      run.out, "Grund : !!! ACHTUNG !!! - Die EXE-Datei wurde verändert - Gefahr eines Virus\n"));
}

// Sizes kept in 32 bits would see a velunor.dat grown by exactly 4 GiB as the original and read
// the record at its old place.
TEST(StartupChecks, AResourceFileGrownBy4GiBIsTakenForAVirus) {
  // `prepare` runs after the game files are copied and before the program starts, so it enlarges
  // this run's own velunor.dat and not the one in the build.
  const VelunorRun run =
      RunVelunor({.args = {"no_intro"}, .prepare = [](const std::string& folder) {
                    const std::string data = folder + "/velunor.dat";
                    // Adding 2^32 leaves the low 32 bits of the size as they were. The 1 has to be
                    // 64 bits wide, because shifting a 32-bit value by 32 is undefined.
                    const auto grown = std::filesystem::file_size(data) + (uint64_t{1} << 32);
                    truncate(data.c_str(), static_cast<off_t>(grown));  // sparse: no disk taken
                  }});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.out, "Suche nach Link-Viren :\nEin schwerwiegender Fehler")) << run.out;
  if (!testing::Test::HasFailure()) RemoveRunFolder(run);
}

TEST(StartupChecks, TheDocumentationIsWrittenOnlyWhenMissingOrAltered) {
  const std::string stored = StoredDocumentation();
  std::string changed = stored;
  // Changes one byte and keeps the length, so a comparison of sizes alone would miss it.
  changed[1000] ^= 0x20;
  struct Case {
    const char* what;
    std::string present;
    // Only the stored length is compared: a file one byte short is replaced, while one with text
    // added after an equal start is left alone.
    bool rewritten;
  } cases[] = {
      {"equal", stored, false},
      {"one byte changed", changed, true},
      {"shorter", stored.substr(0, stored.size() - 1), true},
      {"longer with an equal start", stored + "Nachtrag\r\n", false},
  };
  for (const Case& c : cases) {
    const VelunorRun run = Start({"no_intro"}, "wait 100\n", {{"velunor.doc", c.present}});
    // The line must appear exactly when the file is kept, so both directions are checked.
    EXPECT_EQ(Contains(run.out, "Suche <VELUNOR.DOC>   : Vorhanden\n"), !c.rewritten) << c.what;
    // A kept file must come back byte for byte, including the added "Nachtrag" of the longer case.
    EXPECT_EQ(run.ReadFile("velunor.doc"), c.rewritten ? stored : c.present) << c.what;
  }
}

TEST(StartupChecks, AWriteProtectedDocumentationEndsInTheRunTimeError) {
  // Laid out by hand: the file must be protected before the program starts.
  // A player may have left files in the build's game folder; they must stay as they are.
  const std::set<std::string> gameFolder = FolderListing(GameDir());
  const std::string playersManual = GameFile("velunor.doc");
  // The relative names below, and out.txt in the command, rely on this folder being the working
  // directory from here on.
  const std::string folder = EnterScratchGameFolder();
  { std::ofstream("velunor.doc") << "veraltet"; }
  // The block above has closed its stream, so the outdated text is on disk before write permission
  // is taken away.
  ASSERT_EQ(chmod("velunor.doc", 0444), 0);
  // RunVelunor's cleaned environment is not used here, so an inherited VELUNOR_INPUT is removed by
  // hand. Both output streams go to out.txt.
  const std::string command = "env -u VELUNOR_INPUT VELUNOR_VIDEO=headless " + VelunorProgram() +
                              " no_intro > out.txt 2>&1";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so this must come first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
  const std::string out = ReadFileText(folder + "/out.txt");
  EXPECT_TRUE(Contains(out, "Suche <VELUNOR.DOC>   : Runtime error 5")) << out;
  EXPECT_EQ(FolderListing(GameDir()), gameFolder);  // the game folder itself is never touched
  EXPECT_EQ(GameFile("velunor.doc"), playersManual);
}

bool CursorShownAtTheTopLeft(const VelunorRun& run) {
  IndexedImage shot;
  if (!ReadIndexedPng(run.Path("intro.png"), shot)) return false;
  // Row 20, column 10 is index 6410. Register 7 * 3 = 21 is the red component of colour 7, so both
  // the drawn pixel and its colour have to be right.
  return shot.pixels[20 * 320 + 10] == 7 && shot.registers[7 * 3] == 50;
}

TEST(StartupChecks, TheIntroRunsUnlessSkipped) {
  // 4300 ms is 100 ms after the checks end at 4200.
  const std::string script = "wait 4300\nshot intro.png\n";
  EXPECT_TRUE(CursorShownAtTheTopLeft(Start({}, script)));
  EXPECT_TRUE(CursorShownAtTheTopLeft(Start({"NO_INTRO"}, script)));
  EXPECT_FALSE(CursorShownAtTheTopLeft(Start({"no_intro"}, script)));
}

// The shot falls at 4300 + 4101 = 8401 ms, that is 7000 + 1000 + 401. At the default pace of 40 a
// step lasts 20 ms, and 401 div 20 + 1 = 21.
TEST(StartupChecks, AKeyInTheIntroSkipsTheRest) {
  // The first blink finishes at 7000 ms, the unguarded second follows, and the title picture
  // then fades in as after no_intro: 401 ms later its 21st step is shown.
  const VelunorRun run = Start({}, "wait 4300\nkey Space\nwait 4101\nshot fade.png\n");
  IndexedImage shot;
  ASSERT_TRUE(ReadIndexedPng(run.Path("fade.png"), shot));
  EXPECT_EQ(*std::max_element(shot.registers.begin(), shot.registers.end()), 21);
}

TEST(StartupChecks, AnOrderlyEndClosesWithItsLine) {
  const VelunorRun run =
      Start({"no_intro"}, "wait 7000\nkey Space\nwait 3000\nkey Esc\nwait 2000\nkey Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string closing = "VELUNOR erfolgreich beendet\n";
  // Must stop the test when the output is too short: the unsigned subtraction below would wrap
  // around and substr would throw.
  ASSERT_GE(run.out.size(), closing.size());
  EXPECT_EQ(run.out.substr(run.out.size() - closing.size()), closing);
  EXPECT_EQ(run.ReadFile("velunor.his").size(), 407u);
}

}  // namespace
