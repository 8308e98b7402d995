// The window's own features for real under Xvfb: the screenshot key, the first size and full
// screen from the environment, and closing the window at every phase of a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/window_host.h"
#include "tests/e2e_platform/window_support.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"
#include "tests/support/test_env.h"

namespace {
using namespace std::chrono_literals;
std::vector<std::string> Screenshots(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("velunor-", 0) == 0) names.push_back(name);
  }
  // In the order taken: velunor-STAMP.png before velunor-STAMP-2.png.
  auto key = [](const std::string& name) { return name.substr(0, name.size() - 4); };
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  return names;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string LocalStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// velunor-YYYYMMDD-HHMMSS.png with an optional -2 before the ending: the stamp and whether
// the -2 is there. Read by hand: gcc's <regex> warns of uninitialised values under the
// sanitizers.
struct ShotName {
  std::string stamp;
  bool second = false;
};
std::optional<ShotName> ParseShotName(const std::string& name) {
  const std::string prefix = "velunor-", ending = ".png";
  constexpr size_t kStamp = 15;
  if (!name.starts_with(prefix) || !name.ends_with(ending) ||
      name.size() < prefix.size() + kStamp + ending.size())
    return std::nullopt;
  ShotName shot{name.substr(prefix.size(), kStamp)};
  for (size_t i = 0; i < kStamp; ++i) {
    const char c = shot.stamp[i];
    if (i == 8 ? c != '-' : (c < '0' || c > '9')) return std::nullopt;
  }
  const size_t restStart = prefix.size() + kStamp;
  const std::string rest = name.substr(restStart, name.size() - ending.size() - restStart);
  if (rest != "" && rest != "-2") return std::nullopt;
  shot.second = rest == "-2";
  return shot;
}

TEST(ScreenshotNameTest, DateAndTimeThenANumberForMoreShotsOfTheSameSecond) {
  std::tm when{};
  when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 22;
  when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 7, when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  EXPECT_EQ(ScreenshotFileName(t), "velunor-20261222-090507.png");
  std::ofstream("velunor-20261222-090507.png").put('x');
  EXPECT_EQ(ScreenshotFileName(t), "velunor-20261222-090507-2.png");
  std::ofstream("velunor-20261222-090507-2.png").put('x');
  EXPECT_EQ(ScreenshotFileName(t), "velunor-20261222-090507-3.png");
  EXPECT_EQ(ScreenshotFileName(t + 1), "velunor-20261222-090508.png");
  // A link planted at the next name, even one that points nowhere yet, is passed over.
  std::filesystem::create_symlink("/nowhere/shot.png", "velunor-20261222-090508.png");
  EXPECT_EQ(ScreenshotFileName(t + 1), "velunor-20261222-090508-2.png");
  for (const char* name : {"velunor-20261222-090507.png", "velunor-20261222-090507-2.png",
                           "velunor-20261222-090508.png"})
    std::filesystem::remove(name);
}

// Ctrl+F12 twice over the welcome window, which waits for a key: two PNGs equal to the
// script's shot of the same screen, and the welcome window still waits, so the game saw
// nothing.
TEST(WindowFeaturesTest, CtrlF12SavesTheScreenAsTheShotCommandDoesAndNeverReachesTheGame) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  std::vector<std::string> shots;
  const std::time_t start = std::time(nullptr);
  const VelunorRun run =
      RunVelunor({.args = {"no_intro"},
                  .script = "wait 9000\nshot welcome.png\nwait 5000\nshot after.png\n",
                  .env = WindowEnvironment(display, {{"VELUNOR_RECORD", "record.txt"}}),
                  .timeoutSeconds = 60,
                  .whileRunning = [&](int pid, const std::string& folder) {
                    if (WaitForFile(folder + "/welcome.png", 40s)) {
                      PressInWindow(display, "ctrl+F12 ctrl+F12");
                      for (int i = 0; i < 400 && Screenshots(folder).size() < 2; ++i)
                        std::this_thread::sleep_for(50ms);
                      shots = Screenshots(folder);
                      WaitForFile(folder + "/after.png", 30s);
                    }
                    kill(pid, SIGTERM);
                  }});
  const std::time_t end = std::time(nullptr);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(shots.size(), 2u) << run.err;
  const std::optional<ShotName> first = ParseShotName(shots[0]);
  const std::optional<ShotName> second = ParseShotName(shots[1]);
  ASSERT_TRUE(first) << shots[0];
  ASSERT_TRUE(second) << shots[1];
  EXPECT_FALSE(first->second) << shots[0];
  EXPECT_EQ(second->second, first->stamp == second->stamp) << shots[0] << " " << shots[1];
  EXPECT_GE(first->stamp, LocalStamp(start));
  EXPECT_LE(second->stamp, LocalStamp(end));
  // The whole path: the installed game's folder is a hidden one.
  EXPECT_NE(run.err.find("velunor: screen saved as " + run.Path(shots[0]) + "\n"),
            std::string::npos)
      << run.err;

  const std::string welcome = ReadBytes(run.Path("welcome.png"));
  ASSERT_FALSE(welcome.empty());
  for (const std::string& shot : shots) EXPECT_EQ(ReadBytes(run.Path(shot)), welcome) << shot;
  EXPECT_EQ(ReadBytes(run.Path("after.png")), welcome) << "the welcome window saw a key";
  EXPECT_EQ(run.ReadFile("record.txt").find("\nkey "), std::string::npos)
      << run.ReadFile("record.txt");
}

// In text mode the key saves the 640 x 400 text page; the check list changes every half
// second, so the picture must be one of the script's shots taken around it.
TEST(WindowFeaturesTest, CtrlF12DuringTheStartUpChecksSavesTheTextPage) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  std::string script = "wait 1100\nshot t1100.png\n";
  for (int t = 1200; t <= 4000; t += 100)
    script += "wait 100\nshot t" + std::to_string(t) + ".png\n";
  std::vector<std::string> shots;
  const VelunorRun run =
      RunVelunor({.script = script,
                  .env = WindowEnvironment(display),
                  .timeoutSeconds = 60,
                  .whileRunning = [&](int pid, const std::string& folder) {
                    if (WaitForFile(folder + "/t1100.png", 30s)) {
                      PressInWindow(display, "ctrl+F12");
                      for (int i = 0; i < 400 && Screenshots(folder).empty(); ++i)
                        std::this_thread::sleep_for(50ms);
                      shots = Screenshots(folder);
                      WaitForFile(folder + "/t4000.png", 30s);
                    }
                    kill(pid, SIGTERM);
                  }});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(shots.size(), 1u) << run.err;
  IndexedImage page;
  ASSERT_TRUE(ReadIndexedPng(run.Path(shots[0]), page));
  EXPECT_EQ(page.width, 640);
  EXPECT_EQ(page.height, 400);
  const std::string taken = ReadBytes(run.Path(shots[0]));
  bool matched = false;
  for (int t = 1100; t <= 4000 && !matched; t += 100)
    matched = ReadBytes(run.Path("t" + std::to_string(t) + ".png")) == taken;
  EXPECT_TRUE(matched) << shots[0] << " equals none of the shots from 1.1 s to 4 s";
}

// The frame log and the key record pointed at the game's own files: refused with a message, and
// the files stay as they were; pointed through a link, the link's target is never written.
TEST(WindowFeaturesTest, TheFrameLogAndTheRecordNeverWriteAGameFileOrThroughALink) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  const std::string table = SmallScoresTable({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  const struct {
    const char* frameLog;
    const char* record;
  } cases[] = {
      {"velunor.dat", "velunor.his"}, {"velunor.bgi", "velunor.doc"}, {"link.log", "link.log"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameLog);
    const std::string outside =
        std::filesystem::temp_directory_path() / ("velunor-outside-" + std::to_string(getpid()));
    std::filesystem::remove(outside);
    const VelunorRun run =
        RunVelunor({.args = {"no_intro"},
                    .script = "wait 1500\nkey a\nshot marker.txt\n",
                    .env = WindowEnvironment(
                        display, {{"VELUNOR_FRAME_LOG", c.frameLog}, {"VELUNOR_RECORD", c.record}}),
                    .files = {{"velunor.his", table}, {"velunor.doc", "manual"}},
                    .prepare =
                        [&](const std::string& folder) {
                          std::filesystem::create_symlink(outside, folder + "/link.log");
                        },
                    .timeoutSeconds = 60,
                    .whileRunning =
                        [&](int pid, const std::string& folder) {
                          WaitForFile(folder + "/marker.txt", 30s);
                          kill(pid, SIGTERM);
                        }});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("cannot write the frame log ") + c.frameLog),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(std::string("cannot write the record ") + c.record), std::string::npos)
        << run.err;
    EXPECT_EQ(run.ReadFile("velunor.dat"), ReadBytes(GameDir() + "/velunor.dat"));
    EXPECT_EQ(run.ReadFile("velunor.bgi"), ReadBytes(GameDir() + "/velunor.bgi"));
    EXPECT_EQ(run.ReadFile("velunor.his").size(), table.size());
    EXPECT_FALSE(std::filesystem::exists(outside));
    if (!HasFailure()) RemoveRunFolder(run);
  }
}

// The window's first size as VELUNOR_WINDOW_SCALE x (320 x 240); without it (or with a value
// that is no whole number from 1 to 10) the largest multiple from 640 x 480 up that leaves a
// tenth of the 1024 x 768 display free.
TEST(WindowFeaturesTest, WindowScaleSetsTheFirstSize) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  struct Case {
    const char* scale;  // nullptr: unset
    int width, height;
    bool warned;
  };
  const Case cases[] = {{nullptr, 640, 480, false}, {"1", 320, 240, false}, {"3", 960, 720, false},
                        {"0", 640, 480, true},      {"11", 640, 480, true}, {"2x", 640, 480, true}};
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  for (const Case& c : cases) {
    WindowGeometry window;
    Environment more;
    if (c.scale) more.push_back({"VELUNOR_WINDOW_SCALE", c.scale});
    const VelunorRun run = RunVelunor(
        {.args = {"no_intro"},
         .env = WindowEnvironment(display, more),
         .timeoutSeconds = 30,
         .whileRunning = [&](int pid, const std::string&) {
           for (int i = 0; i < 200 && !VelunorWindowGeometry(display.Name(), window); ++i)
             std::this_thread::sleep_for(50ms);
           kill(pid, SIGTERM);
         }});
    const std::string label = c.scale ? c.scale : "unset";
    EXPECT_EQ(run.exitCode, 0) << label << run.err;
    EXPECT_EQ(window.width, c.width) << label;
    EXPECT_EQ(window.height, c.height) << label;
    EXPECT_EQ(run.err.find("VELUNOR_WINDOW_SCALE must be") != std::string::npos, c.warned)
        << label << ": " << run.err;
  }
}

// With VELUNOR_FULLSCREEN the window asks the window manager for full screen as it appears;
// here the test plays the window manager, gives it the whole display and sees the game fill it.
// Alt+Enter asks to leave full screen again. "0" and the empty value ask for nothing.
TEST(WindowFeaturesTest, FullscreenFromTheEnvironmentAndBackWithAltEnter) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  for (const char* value : {"1", "0", ""}) {
    XClient manager;
    ASSERT_TRUE(manager.Open(display.Name())) << "libX11";
    manager.WatchWindowManagerRequests();
    const bool wanted = *value && std::string(value) != "0";
    int request = 0, leave = 0, differing = -1;
    unsigned long asking = 0;
    IndexedImage welcome;
    std::string detail;
    const VelunorRun run =
        RunVelunor({.args = {"no_intro"},
                    .script = "wait 9000\nshot welcome.png\n",
                    .env = WindowEnvironment(display, {{"VELUNOR_FULLSCREEN", value}}),
                    .timeoutSeconds = 60,
                    .whileRunning = [&](int pid, const std::string& folder) {
                      request = manager.WaitForFullscreenRequest(wanted ? 20s : 3s, asking);
                      if (request == 1) manager.MoveResize(asking, 0, 0, 1024, 768);
                      if (wanted && WaitForPng(folder + "/welcome.png", welcome, 40s)) {
                        differing =
                            CaptureUntilWindowShows(display.Name(), folder + "/screen.ppm",
                                                    {0, 0, 1024, 768}, welcome, detail, 20s);
                        PressInWindow(display, "alt+Return");
                        leave = manager.WaitForFullscreenRequest(20s, asking);
                      }
                      kill(pid, SIGTERM);
                    }});
    EXPECT_EQ(run.exitCode, 0) << value << run.err;
    if (!wanted) {
      EXPECT_EQ(request, 0) << "VELUNOR_FULLSCREEN=\"" << value << "\"";
      continue;
    }
    EXPECT_EQ(request, 1);
    EXPECT_EQ(leave, -1) << "Alt+Enter";
    ASSERT_NE(differing, -1) << "no capture of the display";
    EXPECT_EQ(differing, 0) << detail;
  }
}

// velunor.his with small scores (10 down to 1), so any result takes place 1.
std::string DescendingScoresTable() {
  return SmallScoresTable({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
}

std::string StoredName(const std::string& table, int place) {
  std::string name;
  const int at = (place - 1) * 11;
  for (int i = 0; i < static_cast<uint8_t>(table[at]) && i < 10; ++i)
    name += static_cast<char>(255 - static_cast<uint8_t>(table[at + 1 + i]));
  return name;
}

int32_t StoredScore(const std::string& table, int place) {
  uint32_t score = 0;
  for (int byte = 0; byte < 4; ++byte)
    score |= uint32_t{static_cast<uint8_t>(table[121 + (place - 1) * 4 + byte])} << (8 * byte);
  return static_cast<int32_t>(score);
}

// The close button of a window manager, sent once the script's shot shows the phase reached.
VelunorRun CloseWhenShotAppears(const VirtualDisplay& display, VelunorOptions options,
                                bool& closed) {
  closed = false;
  options.env = WindowEnvironment(display, options.env);
  options.timeoutSeconds = 90;
  options.whileRunning = [&](int pid, const std::string& folder) {
    XClient client;
    if (client.Open(display.Name()) && WaitForFile(folder + "/phase.png", 60s)) {
      const unsigned long window = client.FindWindow("VELUNOR");
      closed = window != 0 && client.RequestClose(window);
    }
    // Still running 20 s after the close request: end it, so the test fails on the code.
    for (int i = 0; i < 400 && Running(pid); ++i) std::this_thread::sleep_for(50ms);
    kill(pid, SIGKILL);
  };
  return RunVelunor(options);
}

// Before the table is loaded nothing may write it: velunor.his stays absent or as it was.
TEST(WindowCloseTest, DuringTheStartUpChecksOrTheIntroLeavesVelunorHisUntouched) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  struct Case {
    const char* phase;
    int at;         // program milliseconds of the shot that shows the phase
    int shotWidth;  // 640: the text page of the checks, 320: the intro's graphics
    bool tableThere;
  };
  const Case cases[] = {{"the start-up checks", 1500, 640, true},
                        {"the start-up checks", 2500, 640, false},
                        {"the intro", 12000, 320, true},
                        {"the intro", 14000, 320, false}};
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  const std::string table = DescendingScoresTable();
  for (const Case& c : cases) {
    VelunorOptions options{.script = "wait " + std::to_string(c.at) + "\nshot phase.png\n"};
    if (c.tableThere) options.files = {{"velunor.his", table}};
    bool closed = false;
    const VelunorRun run = CloseWhenShotAppears(display, options, closed);
    const std::string label = std::string(c.phase) + (c.tableThere ? ", table there" : "");
    EXPECT_TRUE(closed) << label;
    EXPECT_EQ(run.exitCode, 0) << label << run.err;
    IndexedImage phase;
    ASSERT_TRUE(ReadIndexedPng(run.Path("phase.png"), phase)) << label;
    EXPECT_EQ(phase.width, c.shotWidth) << label;
    EXPECT_EQ(run.out.find("VELUNOR erfolgreich beendet"), std::string::npos) << label;
    if (c.tableThere)
      EXPECT_EQ(ReadBytes(run.Path("velunor.his")), table) << label;
    else
      EXPECT_FALSE(FileExists(run.Path("velunor.his"))) << label;
  }
}

// A game played to its end puts a new result in the table; closed during the next game, the
// program saves the table as the orderly end would and ends with exit code 0.
TEST(WindowCloseTest, DuringAGameSavesTheTableWithTheResultEnteredBefore) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  bool closed = false;
  const VelunorRun run =
      CloseWhenShotAppears(display,
                           {.args = {"no_intro", "0"},
                            .script = "wait 6000\nkey Return\n"  // the welcome window
                                      "wait 1500\nkey Return\n"  // main menu: VELUNOR
                                      "wait 1500\nkey Esc\n"     // the game: 100 points at level 10
                                      "wait 1500\nkey Return\n"  // Game Over
                                      "wait 1500\ntype FENSTER\nkey Return\n"
                                      "wait 1000\ntype zu\nkey Return\n"
                                      "wait 7000\nkey Return\n"  // the Hall of Fame
                                      "wait 1500\nkey Return\n"  // main menu: VELUNOR
                                      "wait 2000\nshot phase.png\n",
                            .files = {{"velunor.his", DescendingScoresTable()}}},
                           closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("VELUNOR erfolgreich beendet"), std::string::npos);
  const std::string saved = ReadBytes(run.Path("velunor.his"));
  ASSERT_EQ(saved.size(), 407u);
  EXPECT_EQ(StoredName(saved, 1), "FENSTER");
  EXPECT_EQ(StoredScore(saved, 1), 100);
  EXPECT_EQ(StoredName(saved, 2), "P1");
  EXPECT_EQ(StoredScore(saved, 2), 10);
}

// Waits until the window has the size; false after the limit.
bool WaitForWindowSize(const VirtualDisplay& display, int width, int height,
                       WindowGeometry& window) {
  for (int i = 0; i < 100; ++i) {
    if (VelunorWindowGeometry(display.Name(), window) && window.width == width &&
        window.height == height)
      return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// Without a window manager nobody carries out the full-screen request: the window must size
// itself, in and out, also when it starts full screen, and show the whole picture each time,
// on a 16-bit display as well (a component there keeps 5 or 6 of its 8 bits) and on one that
// cannot share memory with the program.
TEST(WindowPresentTest, AltEnterTwiceWithoutAWindowManagerShowsTheWholePictureAtAnyDepth) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  struct Case {
    const char* screenMode;
    int tolerance;
    bool startFullscreen;  // VELUNOR_FULLSCREEN: the window is asked full screen at its creation
    bool withoutSharedMemory = false;
  };
  for (const auto& [screenMode, tolerance, startFullscreen, withoutSharedMemory] :
       {Case{"1024x768x24", 0, false}, Case{"1024x768x16", 8, false}, Case{"1024x768x24", 0, true},
        Case{"1024x768x24", 0, false, true}}) {
    SCOPED_TRACE(std::string(screenMode) + (startFullscreen ? ", full screen first" : "") +
                 (withoutSharedMemory ? ", no shared memory" : ""));
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(screenMode, withoutSharedMemory));
    struct Seen {
      WindowGeometry window;
      int differing;
      std::string detail;
    };
    std::vector<Seen> seen;
    const VelunorRun run = RunVelunor(
        {.args = {"no_intro"},
         .script = "wait 9000\nshot welcome.png\n",
         .env = WindowEnvironment(display, {{"VELUNOR_FULLSCREEN", startFullscreen ? "1" : "0"}}),
         .timeoutSeconds = 60,
         .whileRunning = [&](int pid, const std::string& folder) {
           WindowGeometry window;
           IndexedImage welcome;
           const int small[2] = {640, 480}, whole[2] = {1024, 768};
           const int* sizes[] = {startFullscreen ? whole : small, startFullscreen ? small : whole,
                                 startFullscreen ? whole : small};
           if (WaitForPng(folder + "/welcome.png", welcome, 40s))
             for (const auto& size : sizes) {
               if (!seen.empty()) PressInWindow(display, "alt+Return");
               if (!WaitForWindowSize(display, size[0], size[1], window)) break;
               Seen now{window, -1, {}};
               now.differing =
                   CaptureUntilWindowShows(display.Name(), folder + "/screen.ppm", window, welcome,
                                           now.detail, 20s, ScalerKind::kSharp, tolerance);
               if (now.differing < 0) break;
               seen.push_back(now);
             }
           kill(pid, SIGTERM);
         }});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(seen.size(), 3u) << "the window did not take the sizes it was toggled to";
    for (const Seen& s : seen)
      EXPECT_EQ(s.differing, 0) << s.window.width << "x" << s.window.height << ": " << s.detail;
  }
}

// The window draws only the rows that changed since the last frame. After many such frames
// (the Hall of Fame writes its lines and cycles its colours) in a window of a size where the
// sharp scaler blends in both directions, the window must hold exactly what drawing the whole
// screen gives: the screen is taken with Ctrl+F12 while the program stands in Pause.
TEST(WindowPresentTest, FramesOfChangedRowsAddUpToTheWholePicture) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  WindowGeometry window;
  IndexedImage paused;
  std::string detail;
  int differing = -1;
  const VelunorRun run =
      RunVelunor({.args = {"no_intro"},
                  .script = "wait 9000\nshot welcome.png\nkey Return\n"
                            "wait 2500\nkey Down Down Return\n"  // main menu: Highscore-Menü
                            "wait 1500\nkey Return\n"            // Highscore anschauen
                            "wait 2500\nshot fame.png\n",
                  .env = WindowEnvironment(display),
                  .timeoutSeconds = 60,
                  .whileRunning = [&](int pid, const std::string& folder) {
                    XClient client;
                    if (client.Open(display.Name()) && WaitForFile(folder + "/welcome.png", 40s)) {
                      client.MoveResize(client.FindWindow("VELUNOR"), 10, 20, 1000, 700);
                      if (WaitForWindowSize(display, 1000, 700, window) &&
                          WaitForFile(folder + "/fame.png", 30s)) {
                        std::this_thread::sleep_for(1s);
                        PressInWindow(display, "Pause");
                        for (int i = 0; i < 400 && !client.FindWindow("VELUNOR - Pause"); ++i)
                          std::this_thread::sleep_for(50ms);
                        XdotoolOverWindow(display, "key ctrl+F12", "VELUNOR - Pause");
                        for (int i = 0; i < 400 && Screenshots(folder).empty(); ++i)
                          std::this_thread::sleep_for(50ms);
                        const std::vector<std::string> taken = Screenshots(folder);
                        if (!taken.empty() && WaitForPng(folder + "/" + taken[0], paused, 10s))
                          differing = CaptureUntilWindowShows(
                              display.Name(), folder + "/screen.ppm", window, paused, detail, 20s);
                      }
                    }
                    kill(pid, SIGTERM);
                  }});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_NE(differing, -1) << "no screenshot in the pause or no capture of the display";
  ASSERT_EQ(Screenshots(run.folder).size(), 1u);
  IndexedImage fame;
  ASSERT_TRUE(ReadIndexedPng(run.Path("fame.png"), fame));
  EXPECT_NE(paused.registers, fame.registers) << "the colours went on cycling";
  EXPECT_EQ(differing, 0) << detail;
}
}  // namespace
