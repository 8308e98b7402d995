// The end of a run in the window: the closing line, a fatal error and a run-time error stay on
// screen, under a title that says the game has ended, until a key; the exit code is the one the
// end gave. Also the keys that reach the game without a key press of their own, and the pause
// that a window losing the focus takes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/text_render.h"
#include "tests/e2e_platform/window_support.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"
#include "tests/support/test_env.h"

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kEndedTitle = "VELUNOR - beendet - eine Taste schließt";

std::string ScreenshotIn(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("velunor-", 0) == 0) return entry.path().string();
  return {};
}

// Whether some row of the 640 x 400 text page shows the line from its first column: the
// glyphs' pixels in any colour on the black ground.
bool PageShowsLine(const IndexedImage& page, const std::string& utf8) {
  if (page.width != kTextPixelWidth || page.height != kTextPixelHeight) return false;
  const std::string line = Cp437(utf8);
  for (int row = 0; row < 25; ++row) {
    std::vector<uint8_t> cells(4000);
    for (size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 0x07;
    for (size_t i = 0; i < line.size(); ++i) cells[(row * 80 + i) * 2] = line[i];
    std::vector<uint8_t> drawn(kTextPixelWidth * kTextPixelHeight);
    RenderTextPage(cells.data(), true, drawn.data());
    bool same = true;
    for (int y = row * 16; y < row * 16 + 16 && same; ++y)
      for (int x = 0; x < static_cast<int>(line.size()) * 8 && same; ++x)
        same = (drawn[y * kTextPixelWidth + x] != 0) == (page.pixels[y * kTextPixelWidth + x] != 0);
    if (same) return true;
  }
  return false;
}

struct EndCase {
  const char* name;
  std::vector<std::string> args;
  std::string script;
  bool withDriver;           // velunor.bgi in the folder
  bool protectedManual;      // a write-protected velunor.doc that differs from the stored one
  const char* removeDataOn;  // velunor.dat is taken away once this shot of the script is there
  const char* lastLine;      // the last line the program writes that is not empty
  int exitCode;
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowEndTest : public testing::TestWithParam<EndCase> {};

INSTANTIATE_TEST_SUITE_P(
    Ends, WindowEndTest,
    testing::Values(
        EndCase{"ClosingLine",
                {"no_intro", "0"},
                "wait 6000\nkey Space\nwait 1500\nkey Esc\nwait 1500\nkey Esc\n",
                true,
                false,
                nullptr,
                "VELUNOR erfolgreich beendet",
                0},
        EndCase{"FatalError",
                {"no_intro"},
                "",
                false,
                false,
                nullptr,
                "Zur Fehlerbehebung bitte <VELUNOR.DOC> lesen",
                0},
        EndCase{"RunTimeError",
                {"no_intro"},
                "",
                true,
                true,
                nullptr,
                "Suche <VELUNOR.DOC>   : Runtime error 5",
                5},
        // The menu's opening move reads its pictures from a velunor.dat that is gone: the
        // report is written in graphics mode, and the end shows the text page with it.
        EndCase{"RunTimeErrorInGraphics",
                {"no_intro", "0"},
                "wait 6000\nshot welcome.png\nwait 3000\nkey Return\n",
                true,
                false,
                "welcome.png",
                "Runtime error 2",
                2}),
    [](const auto& info) { return std::string(info.param.name); });

// The end stays in the window until a key: Ctrl+F12 saves it meanwhile, the window shows that
// very page, and only the next key ends the program.
TEST_P(WindowEndTest, TheLastPageStaysUntilAKey) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  const EndCase& c = GetParam();
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  bool ended = false, heldAfterShot = false, captured = false, found = false;
  std::string screenshot, detail;
  WindowGeometry window;
  IndexedImage page;
  int differing = -1;
  VelunorOptions options{.args = c.args, .script = c.script, .env = WindowEnvironment(display)};
  options.copyGameFiles = c.withDriver;
  if (!c.withDriver) options.files = {{"velunor.dat", ReadFileText(GameDir() + "/velunor.dat")}};
  if (c.protectedManual)
    options.prepare = [](const std::string& folder) {
      const std::string manual = folder + "/velunor.doc";
      WriteFileBytes(manual, Bytes{'a', 'l', 't'});
      chmod(manual.c_str(), 0444);
    };
  options.timeoutSeconds = 90;
  options.whileRunning = [&](int pid, const std::string& folder) {
    if (c.removeDataOn && WaitForFile(folder + "/" + c.removeDataOn, 30s))
      fs::remove(folder + "/velunor.dat");
    XClient client;
    if (!client.Open(display.Name())) return;
    for (int i = 0; i < 1200 && !ended && Running(pid); ++i) {
      ended = client.FindWindow(kEndedTitle) != 0;
      if (!ended) std::this_thread::sleep_for(50ms);
    }
    if (!ended) return;
    // The title changes just before the last page is shown, and keys that come before it are
    // dropped: the key is pressed again until a shot comes.
    for (int press = 0; press < 10 && screenshot.empty(); ++press) {
      XdotoolOverWindow(display, "key ctrl+F12", kEndedTitle);
      for (int i = 0; i < 40 && (screenshot = ScreenshotIn(folder)).empty(); ++i)
        std::this_thread::sleep_for(50ms);
    }
    found = !screenshot.empty() && VelunorWindowGeometry(display.Name(), window, kEndedTitle) &&
            WaitForPng(screenshot, page, 10s);
    // The shot has no cursor, the window a blinking one: a capture while it is off matches.
    if (found)
      differing = CaptureUntilWindowShows(display.Name(), folder + "/screen.ppm", window, page,
                                          detail, 20s);
    captured = differing >= 0;
    heldAfterShot = Running(pid);
    XdotoolOverWindow(display, "key Return", kEndedTitle);
  };
  const VelunorRun run = RunVelunor(options);
  ASSERT_TRUE(ended) << "no window said the game had ended\n" << run.out << run.err;
  EXPECT_TRUE(heldAfterShot) << "the program ended before the key";
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.out.find(std::string(c.lastLine) + "\n"), std::string::npos) << run.out;

  ASSERT_TRUE(found) << "no screenshot of the last page\n" << run.err;
  EXPECT_TRUE(PageShowsLine(page, c.lastLine));
  ASSERT_TRUE(captured);
  EXPECT_EQ(differing, 0) << detail;
  if (!HasFailure()) RemoveRunFolder(run);
}

// Text that comes with no key press of its own (xdotool types a character that the US layout
// lacks by giving a spare key that character for a moment) is typed like a key. A window that
// loses the focus pauses like the Pause key: the next key goes on and is swallowed, and program
// time stands still meanwhile. All in the main menu, which ignores these keys.
TEST(WindowInputTest, KeylessTextIsTypedAndLosingTheFocusPauses) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  const std::string env = "DISPLAY=" + display.Name() + " ";
  std::string pausedTitle;
  VelunorOptions options{.args = {"no_intro", "0"},
                         .script = "wait 6000\nkey Return\nwait 1000\nshot menu.png\n",
                         .env = WindowEnvironment(display)};
  options.env.push_back({"VELUNOR_RECORD", "record.txt"});
  options.timeoutSeconds = 60;
  options.whileRunning = [&](int pid, const std::string& folder) {
    XClient client;
    if (!WaitForFile(folder + "/menu.png", 30s) || !client.Open(display.Name())) return;
    const unsigned long window = client.FindWindow("VELUNOR");
    XdotoolOverWindow(display, "type --delay 150 aäß");
    std::this_thread::sleep_for(300ms);
    // What a window manager does when another window is chosen, and back.
    std::system(
        ("export " + env + "; xdotool windowfocus $(xwininfo -root | awk '/Window id/{print $4}')")
            .c_str());
    for (int i = 0; i < 200 && pausedTitle != "VELUNOR - Pause\n"; ++i) {
      std::this_thread::sleep_for(50ms);
      pausedTitle = CommandOutput(env + "xdotool getwindowname " + std::to_string(window));
    }
    std::system((env + "xdotool windowfocus " + std::to_string(window)).c_str());
    std::this_thread::sleep_for(1s);
    XdotoolOverWindow(display, "key z sleep 0.3 key w", "VELUNOR - Pause");
    // The program may answer w some time after the press.
    WaitForFileText(folder + "/record.txt", "key w\n", 10s);
    kill(pid, SIGTERM);
  };
  const VelunorRun run = RunVelunor(options);
  EXPECT_EQ(pausedTitle, "VELUNOR - Pause\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // a once, then ä (132) and ß (225) in code page 437; z ended the pause unseen.
  const std::string record = run.ReadFile("record.txt");
  const auto a = record.find("key a\n");
  const auto umlaut = record.find("code 132\n");
  const auto sharp = record.find("code 225\n");
  ASSERT_NE(a, std::string::npos) << record;
  EXPECT_EQ(record.find("key a\n", a + 1), std::string::npos) << record;
  EXPECT_TRUE(umlaut != std::string::npos && sharp != std::string::npos && a < umlaut &&
              umlaut < sharp)
      << record;
  EXPECT_EQ(record.find("key z"), std::string::npos) << record;
  ASSERT_NE(record.find("key w"), std::string::npos) << record;
  // From ß to w: about 0.6 s before and after the pause; the 1.5 s of the pause do not count.
  const auto wait = record.rfind("wait ", record.find("key w"));
  ASSERT_NE(wait, std::string::npos) << record;
  EXPECT_LT(std::stoi(record.substr(wait + 5)), 1500) << record;
  if (!HasFailure()) RemoveRunFolder(run);
}
// SDL gives a new window the focus itself where no window manager runs; a manager that starts
// later takes it away again, and that is no reason to pause: the script runs on. A focus the
// player gave and took away pauses, and the script's next key ends the pause as a key from the
// keyboard would, yet still reaches the game: a scripted run never waits in a pause for good.
TEST(WindowInputTest, OnlyTheFocusThePlayerGaveEndsInAPauseAndTheScriptEndsIt) {
  if (WindowToolsMissing() || !WindowManager::Available())
    GTEST_SKIP() << "Xvfb, import, xdotool, openbox or xprop missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  const std::string env = "DISPLAY=" + display.Name() + " ";
  bool managed = false, reachedManaged = false, pausedUnasked = false, paused = false;
  bool ended = false;
  VelunorOptions options{.args = {"no_intro", "0"},
                         .script =
                             "wait 6000\nkey Return\nwait 1000\nshot menu.png\n"
                             "wait 4000\nshot managed.png\n"
                             "wait 3000\nkey Down\nwait 500\nshot end.png\n",
                         .env = WindowEnvironment(display)};
  options.env.push_back({"VELUNOR_RECORD", "record.txt"});
  options.timeoutSeconds = 90;
  options.whileRunning = [&](int pid, const std::string& folder) {
    XClient client;
    if (!WaitForFile(folder + "/menu.png", 30s) || !client.Open(display.Name())) return;
    const std::string window = std::to_string(client.FindWindow("VELUNOR"));
    const auto title = [&] { return CommandOutput(env + "xdotool getwindowname " + window); };
    WindowManager manager;
    managed = manager.Start(display);
    for (int i = 0; i < 300 && !reachedManaged; ++i) {
      pausedUnasked = pausedUnasked || title() == "VELUNOR - Pause\n";
      reachedManaged = FileExists(folder + "/managed.png");
      std::this_thread::sleep_for(50ms);
    }
    std::system((env + "xdotool windowfocus " + window).c_str());
    std::this_thread::sleep_for(300ms);
    std::system(
        ("export " + env + "; xdotool windowfocus $(xwininfo -root | awk '/Window id/{print $4}')")
            .c_str());
    for (int i = 0; i < 100 && !paused; ++i) {
      paused = title() == "VELUNOR - Pause\n";
      if (!paused) std::this_thread::sleep_for(30ms);
    }
    ended = WaitForFile(folder + "/end.png", 30s) &&
            WaitForFileText(folder + "/record.txt", "key Down\n", 10s);
    kill(pid, SIGTERM);
  };
  const VelunorRun run = RunVelunor(options);
  ASSERT_TRUE(managed) << "openbox did not start";
  EXPECT_TRUE(reachedManaged) << "the script stood still after the window manager started";
  EXPECT_FALSE(pausedUnasked);
  EXPECT_TRUE(paused) << "losing the focus the player gave did not pause";
  EXPECT_TRUE(ended) << "the script's key did not end the pause or did not reach the game\n"
                     << run.ReadFile("record.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  if (!HasFailure()) RemoveRunFolder(run);
}
}  // namespace
