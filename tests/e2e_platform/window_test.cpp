// The window backend for real: the program runs in an SDL2 window on a virtual X display
// (Xvfb), the test looks at the screen with ImageMagick's import and types with xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"

namespace {
using namespace std::chrono_literals;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool WaitFor(const std::string& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!Exists(path))
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    else
      std::this_thread::sleep_for(20ms);
  return true;
}

// A virtual display of our own, on the first free display number.
class VirtualDisplay {
 public:
  bool Start() {
    for (int n = 90; n < 160 && pid_ < 0; ++n) {
      if (Exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          Exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      name_ = ":" + std::to_string(n);
      pid_ = fork();
      if (pid_ == 0) {
        std::freopen("/dev/null", "w", stderr);
        // Without -noreset the server resets whenever its last client leaves.
        execlp("Xvfb", "Xvfb", name_.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
               "1024x768x24", static_cast<char*>(nullptr));
        _exit(127);
      }
      if (!WaitFor("/tmp/.X11-unix/X" + std::to_string(n), 10s)) Stop();
    }
    return pid_ > 0;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  ~VirtualDisplay() { Stop(); }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
};

// Reads a binary PPM as import writes it.
bool ReadPpm(const std::string& path, Rgb& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> image.width >> image.height >> max;
  in.get();
  if (magic != "P6" || max != 255) return false;
  image.bytes.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.bytes.data()),
          static_cast<std::streamsize>(image.bytes.size()));
  return static_cast<bool>(in);
}

TEST(WindowTest, ShowsTheScreenRepeatsHeldKeysReplaysAndEndsWithExitCodeZeroOnSigterm) {
  if (std::system("command -v Xvfb >/dev/null && command -v import >/dev/null && "
                  "command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb, import or xdotool missing";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  const std::string env = "DISPLAY=" + display.Name() + " ";
  std::string geometry, screen;
  bool sawShot = false;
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
         sawShot = WaitFor(folder + "/welcome.png", 40s);
         std::this_thread::sleep_for(500ms);
         screen = folder + "/screen.ppm";
         std::system((env + "import -window root -depth 8 ppm:" + screen).c_str());
         geometry = Output(env + "xdotool search --name '^VELUNOR$' getwindowgeometry");
         // Pause halts the program until the next key, which it swallows.
         std::system((env + "xdotool mousemove 512 384 key Pause sleep 0.5 key x").c_str());
         std::this_thread::sleep_for(300ms);
         std::system((env + "xdotool key Return").c_str());
         std::this_thread::sleep_for(700ms);
         // Held for a second: the repeat is ours, in program time, whatever the desktop's.
         std::system((env + "xdotool keydown Right sleep 1.1 keyup Right").c_str());
         WaitFor(folder + "/end.png", 20s);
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

  // The record replays the session headless: at the same program time the same screen.
  int recorded = 0;
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("wait ", 0) == 0) recorded += std::stoi(line.substr(5));
  ASSERT_LT(recorded, 14000) << record;
  const VelunorRun replay = RunVelunor(
      {.args = {"no_intro"},
       .script = record + "wait " + std::to_string(14000 - recorded) + "\nshot end.png\n",
       .env = {{"VELUNOR_SEED", "11"}}});
  EXPECT_EQ(replay.exitCode, 3);
  IndexedImage windowEnd, replayEnd;
  ASSERT_TRUE(ReadIndexedPng(run.Path("end.png"), windowEnd));
  ASSERT_TRUE(ReadIndexedPng(replay.Path("end.png"), replayEnd));
  EXPECT_TRUE(windowEnd.pixels == replayEnd.pixels && windowEnd.registers == replayEnd.registers);

  // The window: 640 x 480 in the middle of the display, the 320 x 200 screen scaled to 4:3.
  int x = 0, y = 0, w = 0, h = 0;
  const auto at = geometry.find("Position: ");
  const auto size = geometry.find("Geometry: ");
  ASSERT_TRUE(at != std::string::npos && size != std::string::npos) << geometry;
  std::sscanf(geometry.c_str() + at, "Position: %d,%d", &x, &y);
  std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &w, &h);
  ASSERT_EQ(w * 3, h * 4) << geometry;
  IndexedImage shot;
  ASSERT_TRUE(ReadIndexedPng(run.Path("welcome.png"), shot));
  Rgb root;
  ASSERT_TRUE(ReadPpm(screen, root));
  int compared = 0, differing = 0;
  for (int wy = 1; wy < h; wy += 7) {
    for (int wx = 1; wx < w; wx += 5) {
      const int sx = (2 * wx + 1) * 320 / (2 * w), sy = (2 * wy + 1) * 200 / (2 * h);
      const uint8_t* expected = &shot.registers[3 * shot.pixels[sy * 320 + sx]];
      const uint8_t* seen = &root.bytes[3 * ((y + wy) * root.width + x + wx)];
      ++compared;
      for (int c = 0; c < 3; ++c)
        if (seen[c] != expected[c] * 4 + expected[c] / 16) {
          if (differing++ < 3)
            ADD_FAILURE() << "window pixel " << wx << "," << wy << " shows " << int(seen[0]) << ","
                          << int(seen[1]) << "," << int(seen[2]) << " for index "
                          << int(shot.pixels[sy * 320 + sx]);
          break;
        }
    }
  }
  EXPECT_EQ(differing, 0) << "of " << compared;
}
}  // namespace
