// The window backend for real: the program runs in an SDL2 window on a virtual X display
// (Xvfb), the test looks at the screen with ImageMagick's import and types with xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_platform/window_support.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"

namespace {
using namespace std::chrono_literals;

TEST(WindowTest, ShowsTheScreenRepeatsHeldKeysReplaysAndEndsWithExitCodeZeroOnSigterm) {
  if (std::system("command -v Xvfb >/dev/null && command -v import >/dev/null && "
                  "command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  const std::string env = "DISPLAY=" + display.Name() + " ";
  WindowGeometry window;
  IndexedImage shot;
  std::string detail;
  int differing = -1;
  bool sawShot = false, found = false;
  const VelunorRun run = RunVelunor(
      {.args = {"no_intro"},
       .script = "wait 10000\nshot welcome.png\nwait 4000\nshot end.png\n",
       .env = {{"VELUNOR_VIDEO", "window"},
               {"DISPLAY", display.Name()},
               {"VELUNOR_RECORD", "record.txt"},
               {"VELUNOR_SEED", "11"},
               {"LSAN_OPTIONS",
                "suppressions=" VELUNOR_TESTS_DIR "/e2e_platform/system_library_leaks.supp"}},
       .timeoutSeconds = 60,
       .whileRunning = [&](int pid, const std::string& folder) {
         // The welcome window waits for a key: the screen stands still from the shot on.
         sawShot = WaitForPng(folder + "/welcome.png", shot, 40s);
         found = VelunorWindowGeometry(display.Name(), window);
         if (sawShot && found)
           differing = CaptureUntilWindowShows(display.Name(), folder + "/screen.ppm", window, shot,
                                               detail, 20s);
         // Pause halts the program until the next key, which it swallows.
         std::system((env + "xdotool mousemove 512 384 key Pause sleep 0.5 key x").c_str());
         std::this_thread::sleep_for(300ms);
         std::system((env + "xdotool key Return").c_str());
         std::this_thread::sleep_for(700ms);
         // Held for a second: the repeat is ours, in program time, whatever the desktop's.
         std::system((env + "xdotool keydown Right sleep 1.1 keyup Right").c_str());
         WaitForFile(folder + "/end.png", 20s);
         kill(pid, SIGTERM);
       }});
  ASSERT_TRUE(sawShot) << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string record = run.ReadFile("record.txt");
  EXPECT_NE(record.find("\nkey Return\nwait "), std::string::npos) << record;
  EXPECT_EQ(record.find("key x"), std::string::npos) << record;
  EXPECT_NE(record.find("\nkey Right\nwait 500\nkey Right\nwait 92\nkey Right\nwait 92\n"),
            std::string::npos)
      << record;

  // The record replays the session headless with nothing else set (it names the seed, the
  // command line and the script's shots): at the same program time the same screen.
  EXPECT_NE(record.find("\nseed 11\nargs no_intro\n"), std::string::npos) << record;
  EXPECT_NE(record.find("\nshot end.png\n"), std::string::npos) << record;
  const VelunorRun replay = RunVelunor({.script = record});
  EXPECT_EQ(replay.exitCode, 3);
  IndexedImage windowEnd, replayEnd;
  ASSERT_TRUE(ReadIndexedPng(run.Path("end.png"), windowEnd));
  ASSERT_TRUE(ReadIndexedPng(replay.Path("end.png"), replayEnd));
  EXPECT_TRUE(windowEnd.pixels == replayEnd.pixels && windowEnd.registers == replayEnd.registers);

  // The window: 640 x 480 in the middle of the display, the 320 x 200 screen scaled to 4:3.
  ASSERT_TRUE(found && differing != -1);
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 480);
  EXPECT_EQ(differing, 0) << detail;
}
}  // namespace

namespace {
// Keys typed while the start-up checks wait do not hurry them: real time keeps following the
// program clock. Falling behind a little (load) may be caught up, so the bound is generous.
TEST(WindowTest, KeysDuringTheStartUpChecksDoNotRunTheProgramAheadOfRealTime) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  VelunorOptions options{.args = {"no_intro"},
                         .env = WindowEnvironment(display, {{"VELUNOR_FRAME_LOG", "frames.txt"}})};
  options.timeoutSeconds = 60;
  options.whileRunning = [&](int pid, const std::string& folder) {
    if (WaitForFile(folder + "/frames.txt", 20s))
      for (int i = 0; i < 30 && Running(pid); ++i) {
        XdotoolOverWindow(display, "key x");
        std::this_thread::sleep_for(100ms);
      }
    // Into the paced steps of the graphics start that follows the checks.
    std::this_thread::sleep_for(2s);
    kill(pid, SIGTERM);
  };
  const VelunorRun run = RunVelunor(options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Frame lines: "frame REAL PROGRAM ...", both in microseconds. A frame is shown as a delay
  // begins, with the program time at its end, so only frames shortly after the one before
  // tell how far ahead the program is. Falling behind under load is allowed (the program
  // then catches up); running ahead is the fault.
  std::istringstream lines(run.ReadFile("frames.txt"));
  long long firstLead = 0, worstLead = 0, previous = -1;
  int paced = 0;
  for (std::string kind; lines >> kind;) {
    long long real = 0, program = 0;
    std::string rest;
    if (kind == "frame" && lines >> real >> program) {
      if (previous < 0) firstLead = program - real;
      if (previous >= 0 && program - previous <= 50000) {
        worstLead = std::max(worstLead, program - real - firstLead);
        ++paced;
      }
      previous = program;
    }
    std::getline(lines, rest);
  }
  ASSERT_GT(paced, 10) << run.ReadFile("frames.txt");
  EXPECT_LT(worstLead, 250000) << "the program ran " << worstLead / 1000 << " ms ahead";
  if (!HasFailure()) RemoveRunFolder(run);
}
}  // namespace
