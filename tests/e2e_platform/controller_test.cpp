// Game pads for real under Xvfb: one of SDL's virtual pads, plugged in, worked and pulled out
// through the test build's pipe (VELUNOR_TEST_CONTROLLER), reaches the game as the keyboard's
// own keystrokes; the record of the session shows which and when, in program time. The
// player's program has no such pipe: these runs use the test build's program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_platform/window_support.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"

namespace {
using namespace std::chrono_literals;

// The test build's program, which reads VELUNOR_TEST_CONTROLLER, and its game files.
const std::vector<std::string> kPadProgram = {VELUNOR_TEST_PAD_DIR "/velunor"};
constexpr const char* kPadGameDir = VELUNOR_TEST_PAD_DIR;

// The pipe to the program's test pad, in the run's folder; the program opens it once it is
// there. Kept open for writing and reading, so a write never waits for the reader.
class PadPipe {
 public:
  explicit PadPipe(const std::string& folder) {
    const std::string path = folder + "/pad";
    if (mkfifo(path.c_str(), 0600) == 0) fd_ = open(path.c_str(), O_RDWR);
  }
  ~PadPipe() {
    if (fd_ >= 0) close(fd_);
  }
  bool Ok() const { return fd_ >= 0; }
  void Send(const std::string& commands) {
    if (fd_ >= 0 && write(fd_, commands.data(), commands.size()) < 0) fd_ = -1;
  }
  void Tap(const std::string& button) { Send("press " + button + "\nrelease " + button + "\n"); }

 private:
  int fd_ = -1;
};

struct RecordedKey {
  long at;  // program milliseconds
  std::string name;
};

std::vector<RecordedKey> RecordedKeys(const std::string& record) {
  std::vector<RecordedKey> keys;
  std::istringstream lines(record);
  long at = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("wait ", 0) == 0) at += std::stol(line.substr(5));
    if (line.rfind("key ", 0) == 0) keys.push_back({at, line.substr(4)});
  }
  return keys;
}

// The names in order, a run of the held key's name written once.
std::string Sequence(const std::vector<RecordedKey>& keys, const std::string& held) {
  std::string names;
  for (size_t i = 0; i < keys.size(); ++i)
    if (i == 0 || keys[i].name != held || keys[i - 1].name != held)
      names += (names.empty() ? "" : " ") + keys[i].name;
  return names;
}

// The gaps between the keys of the first run of the name: a held key gives 500, then 92s.
std::vector<long> RepeatGaps(const std::vector<RecordedKey>& keys, const std::string& name) {
  std::vector<long> gaps;
  size_t i = 0;
  while (i < keys.size() && keys[i].name != name) ++i;
  for (; i + 1 < keys.size() && keys[i + 1].name == name; ++i)
    gaps.push_back(keys[i + 1].at - keys[i].at);
  return gaps;
}

bool IsTypematic(const std::vector<long>& gaps) {
  if (gaps.empty() || gaps[0] != 500) return false;
  for (size_t i = 1; i < gaps.size(); ++i)
    if (gaps[i] != 92) return false;
  return true;
}

// The top row of the menu's highlight bar (colour 9), -1 when there is none.
int BarTop(const IndexedImage& shot) {
  for (int i = 0; i < shot.width * shot.height; ++i)
    if (shot.pixels[i] == 9) return i / shot.width;
  return -1;
}

// The left edge of the falling stone: at the start of a game the field holds nothing else in
// the cell colours (15 to 42); the status panel with its numbers lies left of x = 120.
int StoneLeft(const IndexedImage& shot) {
  int left = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 120; x < shot.width; ++x) {
      const uint8_t colour = shot.pixels[y * shot.width + x];
      if (colour >= 15 && colour <= 42 && (left < 0 || x < left)) left = x;
    }
  return left;
}

// A whole session on the pad: the welcome window, the menu bar down with the D-pad and up
// with the stick, a game whose stone the held D-pad moves at the typematic rate, a pause,
// B to leave the game, the menu and the confirmation, A for every choice in between.
TEST(ControllerTest, PadPlaysAWholeSessionWithTheKeyboardsKeystrokesAndTypematic) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  bool piped = false;
  const VelunorRun run = RunVelunor(
      {.args = {"no_intro", "0"},
       .script = "wait 9000\nshot welcome.png\nwait 3000\nshot menu.png\nwait 2000\n"
                 "shot down.png\nwait 3000\nshot game.png\nwait 3000\nshot moved.png\n",
       .env = WindowEnvironment(display, {{"VELUNOR_RECORD", "record.txt"},
                                          {"VELUNOR_SEED", "3"},
                                          {"VELUNOR_TEST_CONTROLLER", "pad"}}),
       .launcher = kPadProgram,
       .gameDir = kPadGameDir,
       .timeoutSeconds = 90,
       .whileRunning = [&](int pid, const std::string& folder) {
         PadPipe pad(folder);
         piped = pad.Ok();
         auto after = [&](const char* shot) { return WaitForFile(folder + "/" + shot, 30s); };
         if (piped && after("welcome.png")) {
           pad.Send("plug\n");
           std::this_thread::sleep_for(300ms);
           pad.Tap("a");
           if (after("menu.png")) pad.Tap("dpdown");
           if (after("down.png")) {
             pad.Send("stick 0 -30000\nstick 0 0\n");
             std::this_thread::sleep_for(300ms);
             pad.Tap("a");
           }
           if (after("game.png")) {
             pad.Send("press dpright\n");
             std::this_thread::sleep_for(800ms);
             pad.Send("release dpright\n");
           }
           if (after("moved.png")) {
             // Start pauses, and the key that ends the pause is swallowed.
             pad.Tap("start");
             std::this_thread::sleep_for(500ms);
             pad.Tap("a");
             std::this_thread::sleep_for(500ms);
             for (const char* button : {"b", "a", "b", "b"}) {
               pad.Tap(button);
               std::this_thread::sleep_for(1s);
             }
           }
         }
         // Normally the program ends by itself on the last Esc.
         for (int i = 0; i < 400 && Running(pid); ++i) std::this_thread::sleep_for(50ms);
         kill(pid, SIGTERM);
       }});
  ASSERT_TRUE(piped);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("VELUNOR erfolgreich beendet"), std::string::npos) << run.out;

  const std::vector<RecordedKey> keys = RecordedKeys(run.ReadFile("record.txt"));
  EXPECT_EQ(Sequence(keys, "Right"), "Return Down Up Return Right Esc Return Esc Esc")
      << run.ReadFile("record.txt");
  const std::vector<long> gaps = RepeatGaps(keys, "Right");
  EXPECT_TRUE(IsTypematic(gaps) && gaps.size() >= 3) << run.ReadFile("record.txt");

  IndexedImage menu, down, game, moved;
  ASSERT_TRUE(ReadIndexedPng(run.Path("menu.png"), menu));
  ASSERT_TRUE(ReadIndexedPng(run.Path("down.png"), down));
  ASSERT_TRUE(ReadIndexedPng(run.Path("game.png"), game));
  ASSERT_TRUE(ReadIndexedPng(run.Path("moved.png"), moved));
  EXPECT_GT(BarTop(menu), 0);
  EXPECT_GT(BarTop(down), BarTop(menu));
  ASSERT_GT(StoneLeft(game), 0);
  EXPECT_EQ(StoneLeft(moved) - StoneLeft(game), 8 * static_cast<int>(gaps.size() + 1));
}

// Pads come and go while the keyboard's Down is held in the main menu: its repeat runs on
// untouched, and a stick resting inside the dead zone types nothing. A pad pulled out with a
// direction held lets go of it, and the keyboard types on afterwards.
TEST(ControllerTest, PadsPluggedInAndPulledOutLeaveTheKeyboardAlone) {
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  bool piped = false;
  const VelunorRun run =
      RunVelunor({.args = {"no_intro", "0"},
                  .script = "wait 9000\nshot welcome.png\nkey Return\n",
                  .env = WindowEnvironment(display, {{"VELUNOR_RECORD", "record.txt"},
                                                     {"VELUNOR_TEST_CONTROLLER", "pad"}}),
                  .launcher = kPadProgram,
                  .gameDir = kPadGameDir,
                  .timeoutSeconds = 60,
                  .whileRunning = [&](int pid, const std::string& folder) {
                    PadPipe pad(folder);
                    piped = pad.Ok();
                    if (piped && WaitForFile(folder + "/welcome.png", 30s)) {
                      std::this_thread::sleep_for(1s);
                      XdotoolOverWindow(display, "keydown Down");
                      std::this_thread::sleep_for(200ms);
                      pad.Send("plug\n");
                      std::this_thread::sleep_for(200ms);
                      pad.Send("stick 6000 -5000\nstick -7000 3000\n");
                      std::this_thread::sleep_for(200ms);
                      pad.Send("unplug\n");
                      std::this_thread::sleep_for(300ms);
                      pad.Send("plug\n");
                      std::this_thread::sleep_for(400ms);
                      XdotoolOverWindow(display, "keyup Down");
                      pad.Send("press dpleft\n");
                      std::this_thread::sleep_for(200ms);
                      pad.Send("unplug\n");
                      std::this_thread::sleep_for(1s);
                      PressInWindow(display, "Up");
                      WaitForFileText(folder + "/record.txt", "key Up\n", 10s);
                    }
                    kill(pid, SIGTERM);
                  }});
  ASSERT_TRUE(piped);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string record = run.ReadFile("record.txt");
  const std::vector<RecordedKey> keys = RecordedKeys(record);
  EXPECT_EQ(Sequence(keys, "Down"), "Return Down Left Up") << record;
  const std::vector<long> gaps = RepeatGaps(keys, "Down");
  EXPECT_TRUE(IsTypematic(gaps) && gaps.size() >= 6) << record;
  EXPECT_TRUE(RepeatGaps(keys, "Left").empty()) << record;
}
}  // namespace
