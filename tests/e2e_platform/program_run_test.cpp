// The real program, run headless with input scripts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"
#include "tests/support/test_files.h"

namespace {
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ProgramRunTest, MissingDriverIsAFatalErrorWithExitCodeZero) {
  const VelunorRun run = RunVelunor({.copyGameFiles = false, .files = {{"velunor.dat", "x"}}});
  EXPECT_EQ(run.exitCode, 0);
  // The label of the failed check is still open: the message's empty first line ends it.
  const std::string ending =
      "Suche BGI-Treiber     :\n"
      "Ein schwerwiegender Fehler ist aufgetreten\n"
      "Das Programm mußte abgebrochen werden\n"
      "Grund : BGI-Treiber ist nicht vorhanden\n"
      "Zur Fehlerbehebung bitte <VELUNOR.DOC> lesen\n"
      "\n";
  ASSERT_GE(run.out.size(), ending.size());
  EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(ProgramRunTest, BadScriptIsRefusedBeforeAnythingRuns) {
  const VelunorRun run = RunVelunor({.script = "wait 10\nkey Up\nkey Sideways\n"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(Contains(run.err, "line 3: unknown key \"Sideways\"")) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.ReadFile("velunor.doc"), "");  // the checks never ran
}

// What cannot be a script is refused at once, before anything runs: an endless device, a
// folder, a file beyond the bound. None of them may hang or exhaust the program.
TEST(ProgramRunTest, AScriptThatIsNoFileOrTooLargeIsRefused) {
  const std::string large = "big.txt";
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {{"/dev/zero", "it is a pipe or device, not a file"},
               {".", "it is a folder"},
               {"big.txt", "it is larger than 4194304 bytes"},
               {"missing.txt", "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const VelunorRun run = RunVelunor({.env = {{"VELUNOR_INPUT", c.path}},
                                       .files = {{large, std::string(4194305, '#')}},
                                       .timeoutSeconds = 30});
    EXPECT_EQ(run.exitCode, 2) << run.folder;
    EXPECT_EQ(run.err, std::string("velunor: cannot read the input script ") + c.path + ": " +
                           c.reason + "\n");
    EXPECT_EQ(run.out, "");
    if (!testing::Test::HasFailure()) RemoveRunFolder(run);
  }
}

// A seed that is no number was taken as 0: two runs meant to differ played the same game.
TEST(ProgramRunTest, ASeedThatIsNoNumberIsRefused) {
  for (const char* seed : {"abc", "12x", "-1", "18446744073709551616"}) {
    const VelunorRun run = RunVelunor({.env = {{"VELUNOR_SEED", seed}}, .timeoutSeconds = 30});
    EXPECT_EQ(run.exitCode, 2) << seed << " in " << run.folder;
    EXPECT_TRUE(Contains(run.err, "VELUNOR_SEED must be a whole number")) << run.err;
    if (!testing::Test::HasFailure()) RemoveRunFolder(run);
  }
}

// A shot into a pipe was a write that waited for a reader for ever, deaf to SIGTERM.
TEST(ProgramRunTest, AShotIntoAPipeIsRefusedAndSigtermStillEndsTheRun) {
  const std::string pipe = std::filesystem::temp_directory_path() /
                           ("velunor-pipe-" + std::to_string(getpid()) + ".png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const VelunorRun run = RunVelunor({.args = {"no_intro"},
                                     .script = "wait 1500\nshot " + pipe + "\n",
                                     .timeoutSeconds = 30,
                                     .whileRunning = [](int pid, const std::string&) {
                                       std::this_thread::sleep_for(std::chrono::seconds(1));
                                       kill(pid, SIGTERM);
                                     }});
  std::filesystem::remove(pipe);
  EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.err;
  EXPECT_TRUE(Contains(run.err, "velunor: cannot write " + pipe)) << run.err;
  if (!testing::Test::HasFailure()) RemoveRunFolder(run);
}

TEST(ProgramRunTest, RunEndsSixtySecondsAfterTheScript) {
  const VelunorRun run = RunVelunor(
      {.args = {"no_intro"}, .script = "wait 1500\nshot list.txt\nwait 5000\nshot menu.png\n"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "velunor: input script ended\n");
  EXPECT_TRUE(Contains(run.ReadFile("list.txt"), "Suche BGI-Treiber     : Vorhanden\n"));
  IndexedImage menu;
  ASSERT_TRUE(ReadIndexedPng(run.Path("menu.png"), menu));
  EXPECT_EQ(menu.width, 320);
  EXPECT_EQ(menu.height, 200);
}
}  // namespace

namespace {
TEST(ProgramRunTest, WindowWithoutDisplayIsTheGraphicsModeFatalError) {
  const VelunorRun run =
      RunVelunor({.env = {{"VELUNOR_VIDEO", "window"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                  .timeoutSeconds = 30});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.out, "Grund : Grafikmodus MCGA nicht einschaltbar\n")) << run.out;
  EXPECT_TRUE(Contains(run.err, "velunor: no window: ")) << run.err;
}

// A display that is named but not there is no missing DISPLAY.
TEST(ProgramRunTest, AnUnreachableDisplayIsNamed) {
  const VelunorRun run =
      RunVelunor({.env = {{"VELUNOR_VIDEO", "window"},
                          {"DISPLAY", ":199"},
                          {"WAYLAND_DISPLAY", ""},
                          {"LSAN_OPTIONS", "suppressions=" VELUNOR_TESTS_DIR
                                           "/e2e_platform/system_library_leaks.supp"}},
                  .timeoutSeconds = 30});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.err, "velunor: no window: cannot open the display :199\n")) << run.err;
}
}  // namespace
