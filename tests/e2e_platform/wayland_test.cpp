// The window on Wayland: the program runs with SDL's wayland driver under sway's headless
// backend (no Xwayland), the test looks at the output with grim, types with wtype and plays the
// window manager's part with swaymsg. sway will not run as root: the compositor then runs as
// the unprivileged user nobody, in a runtime folder of its own.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e_platform/window_support.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"
#include "tests/support/test_files.h"

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// A headless sway with one output of 1024 x 768 pixels at the given scale; windows fill it,
// without borders.
class Sway {
 public:
  Sway() = default;
  Sway(const Sway&) = delete;
  Sway& operator=(const Sway&) = delete;
  ~Sway() { Stop(); }

  // Empty once sway runs; else why it cannot.
  std::string Start(int scale) {
    if (std::system("command -v sway >/dev/null && command -v swaymsg >/dev/null && "
                    "command -v grim >/dev/null && command -v wtype >/dev/null") != 0)
      return "sway, swaymsg, grim or wtype is not installed";
    char folder[] = "/tmp/velunor-sway-XXXXXX";
    if (!mkdtemp(folder)) return "no runtime folder";
    runtime_ = folder;
    const bool root = geteuid() == 0;
    if (root && chown(folder, kNobody, kNobody) != 0) return "cannot give the runtime folder away";
    chmod(folder, 0700);
    {
      std::ofstream config(runtime_ + "/config");
      config << "xwayland disable\n"
             << "output HEADLESS-1 resolution 1024x768 scale " << scale << "\n"
             << "default_border none\n";
    }
    pid_ = fork();
    if (pid_ == 0) {
      if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(126);
      std::freopen((runtime_ + "/sway.log").c_str(), "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "I3SOCK"}) unsetenv(name);
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
      setenv("HOME", runtime_.c_str(), 1);
      setenv("WLR_BACKENDS", "headless", 1);
      setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
      execlp("sway", "sway", "-c", (runtime_ + "/config").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500; ++i) {
      for (const auto& entry : fs::directory_iterator(runtime_)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) socket_ = name;
        if (name.rfind("sway-ipc.", 0) == 0) ipc_ = entry.path().string();
      }
      if (!socket_.empty() && !ipc_.empty() &&
          Message("-t get_version").find("1.") != std::string::npos)
        return {};
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        std::string log = ReadFileText(runtime_ + "/sway.log");
        if (log.size() > 600) log = log.substr(log.size() - 600);
        return "sway ended at once: " + log;
      }
      std::this_thread::sleep_for(20ms);
    }
    return "sway did not open its socket";
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (!runtime_.empty()) fs::remove_all(runtime_);
    runtime_.clear();
  }

  // What a Wayland client of this compositor needs.
  Environment ClientEnvironment() const {
    return {{"VELUNOR_VIDEO", "window"},
            {"SDL_VIDEODRIVER", "wayland"},
            {"XDG_RUNTIME_DIR", runtime_},
            {"WAYLAND_DISPLAY", socket_},
            {"DISPLAY", ""},
            {"LSAN_OPTIONS",
             "suppressions=" VELUNOR_TESTS_DIR "/e2e_platform/system_library_leaks.supp"}};
  }
  std::string Prefix() const {
    return "XDG_RUNTIME_DIR=" + runtime_ + " WAYLAND_DISPLAY=" + socket_ + " SWAYSOCK=" + ipc_ +
           " ";
  }
  std::string Message(const std::string& arguments) const {
    return CommandOutput(Prefix() + "swaymsg " + arguments + " 2>&1");
  }
  void Type(const std::string& arguments) const {
    std::system((Prefix() + "wtype " + arguments).c_str());
  }
  bool Capture(const std::string& path, DisplayImage& image) const {
    return std::system((Prefix() + "grim -t ppm " + path).c_str()) == 0 && ReadPpm(path, image);
  }
  // Whether a window of the tree has this title.
  bool Titled(const std::string& title) const {
    return Message("-t get_tree").find("\"name\": \"" + title + "\"") != std::string::npos;
  }
  bool WaitForTitle(const std::string& title, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Titled(title))
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      else
        std::this_thread::sleep_for(50ms);
    return true;
  }
  // Whether the program's window is in full screen: its node names it after the title (a
  // workspace counts as full screen too).
  bool Fullscreen() const {
    const std::string tree = Message("-t get_tree");
    const auto window = tree.find("\"name\": \"VELUNOR");
    const auto mode = tree.find("\"fullscreen_mode\": ", window);
    return window != std::string::npos && mode != std::string::npos &&
           tree.compare(mode + 19, 1, "1") == 0;
  }

 private:
  pid_t pid_ = -1;
  std::string runtime_, socket_, ipc_;
};

// Captures the output until it shows the shot drawn whole at the output's pixel size (the
// window fills the output), or the limit passes; returns the count of differing pixels.
int CaptureUntilShown(const Sway& sway, const std::string& scratch, const IndexedImage& shot,
                      std::string& detail, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int differing = -1;
  while (true) {
    DisplayImage screen;
    if (sway.Capture(scratch, screen))
      differing = DifferingWindowPixels(screen, {0, 0, screen.width, screen.height}, shot, detail);
    if (differing == 0 || std::chrono::steady_clock::now() > deadline) return differing;
    std::this_thread::sleep_for(100ms);
  }
}

// On an output of scale 1 and of scale 2 the window shows the headless shot exactly as the
// window's scaler draws it at the output's full pixel size: sharp, every source pixel the same
// size, 4:3. The close button then ends the program with the table saved.
class WaylandPictureTest : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Scales, WaylandPictureTest, testing::Values(1, 2),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

TEST_P(WaylandPictureTest, ShowsTheShotSharpAndTheCloseButtonSavesTheTable) {
  Sway sway;
  if (const std::string why = sway.Start(GetParam()); !why.empty()) GTEST_SKIP() << why;
  IndexedImage shot;
  bool found = false, closed = false;
  int differing = -1;
  std::string detail;
  VelunorOptions options{.args = {"no_intro", "0"},
                         .script = "wait 6000\nshot welcome.png\n",
                         .env = sway.ClientEnvironment()};
  options.timeoutSeconds = 60;
  options.whileRunning = [&](int, const std::string& folder) {
    found = WaitForPng(folder + "/welcome.png", shot, 30s);
    if (found) differing = CaptureUntilShown(sway, folder + "/screen.ppm", shot, detail, 15s);
    closed = sway.Message("'[title=\"^VELUNOR$\"] kill'").find("true") != std::string::npos;
  };
  const VelunorRun run = RunVelunor(options);
  ASSERT_TRUE(found) << run.out << run.err;
  EXPECT_EQ(differing, 0) << detail;
  EXPECT_TRUE(closed);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("velunor.his").size(), 407u);
  if (!HasFailure()) RemoveRunFolder(run);
}

// Keys and their typematic, Alt+Enter, the pause when the window loses the focus, and the
// last page with its title, as the X window has them. A virtual keyboard that goes away takes
// the focus with it, so all keys come from one wtype, timed by its sleeps, while the test
// watches and switches workspaces.
TEST(WaylandWindowTest, KeysTypematicAltEnterPauseAndTheLastPage) {
  // SDL 2.26 now and then dies inside xkbcommon when wtype's virtual keyboard brings its own
  // keymap, before any key reaches the program (seen on a loaded machine): such a run is tried
  // again on a fresh compositor, twice at most. Under the sanitizers that crash in the system's
  // libraries would fail the run whatever the retry finds, so there the test stands aside.
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "SDL 2.26 may crash in xkbcommon on wtype's keymap; not run under sanitizers";
#endif
  for (int attempt = 1;; ++attempt) {
    Sway sway;
    if (const std::string why = sway.Start(1); !why.empty()) GTEST_SKIP() << why;
    bool fullscreen = false, windowedAgain = false, paused = false, ended = false;
    VelunorOptions options{.args = {"no_intro", "0"},
                           .script = "wait 6000\nshot welcome.png\n",
                           .env = sway.ClientEnvironment()};
    options.env.push_back({"VELUNOR_RECORD", "record.txt"});
    options.timeoutSeconds = 90;
    options.whileRunning = [&](int, const std::string& folder) {
      if (!WaitForFile(folder + "/welcome.png", 30s)) return;
      const auto start = std::chrono::steady_clock::now();
      const auto until = [&](std::chrono::milliseconds at) {
        std::this_thread::sleep_until(start + at);
      };
      // Down held 1.3 s: the press, then the typematic after 500 ms, about 10.9 a second; z ends
      // the pause unseen; Esc twice leaves the game; Return ends the last page.
      std::thread keys([&] {
        sway.Type(
            "-k space -s 1500 -P Down -s 1300 -p Down -s 700 -M alt -k Return -m alt -s 1500 "
            "-M alt -k Return -m alt -s 6500 -k z -s 500 -k Escape -s 1500 -k Escape -s 12000 "
            "-k Return");
      });
      until(4000ms);
      for (int i = 0; i < 25 && !fullscreen; ++i, std::this_thread::sleep_for(50ms))
        fullscreen = sway.Fullscreen();
      until(5700ms);
      for (int i = 0; i < 25 && !windowedAgain; ++i, std::this_thread::sleep_for(50ms))
        windowedAgain = !sway.Fullscreen();
      until(7500ms);
      sway.Message("workspace 2");
      paused = sway.WaitForTitle("VELUNOR - Pause", 2s);
      until(10000ms);
      sway.Message("workspace 1");
      ended = sway.WaitForTitle("VELUNOR - beendet - eine Taste schließt", 15s);
      keys.join();
    };
    const VelunorRun run = RunVelunor(options);
    if (run.exitCode != 0 && run.ReadFile("record.txt").find("key ") == std::string::npos &&
        attempt < 3) {
      std::fprintf(stderr, "the program died before the first key came (attempt %d): again\n",
                   attempt);
      RemoveRunFolder(run);
      continue;
    }
    const std::string record = run.ReadFile("record.txt");
    int downs = 0;
    for (size_t at = record.find("key Down\n"); at != std::string::npos;
         at = record.find("key Down\n", at + 1))
      ++downs;
    EXPECT_GE(downs, 5) << record;
    EXPECT_LE(downs, 12) << record;
    EXPECT_TRUE(fullscreen);
    EXPECT_TRUE(windowedAgain);
    EXPECT_EQ(record.find("key Return"), std::string::npos) << "Alt+Enter reached the game\n"
                                                            << record;
    EXPECT_TRUE(paused);
    EXPECT_EQ(record.find("key z"), std::string::npos) << record;
    EXPECT_TRUE(ended) << run.out << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("VELUNOR erfolgreich beendet\n"), std::string::npos) << run.out;
    if (!HasFailure()) RemoveRunFolder(run);
    return;
  }
}
}  // namespace
