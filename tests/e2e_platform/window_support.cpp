/*
 * Drives a program's window on a virtual X display from outside, through shell tools, and judges
 * what the screen shows. The waiting functions poll in 20 ms pauses against a deadline, since the
 * program under test runs as a separate process and gives no signal of its own. Geometry found
 * through the window's title feeds both the pointer placement for typed keys and the pixel
 * comparison. For the comparison, a capture goes through a scratch PPM file into memory and is
 * held against a shot scaled to the window's size, again and again until they agree or time runs
 * out.
 */
#include "tests/e2e_platform/window_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/png_file.h"

using namespace std::chrono_literals;

bool WindowManager::Available() {
  return std::system("command -v openbox >/dev/null && command -v xprop >/dev/null") == 0;
}

bool WindowManager::Start(const VirtualDisplay& display) {
  // A failed fork leaves -1 here, so the loop below is skipped and the result is false; the
  // destructor then has nothing to end.
  pid_ = fork();
  if (pid_ == 0) {
    // Set after the fork, so the test process keeps its own DISPLAY.
    setenv("DISPLAY", display.Name().c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit leaves without running the exit handlers and stdio
    // flushes inherited from the test process.
    _exit(127);
  }
  // Up to 250 pauses of 20 ms: about 5 seconds, plus the time the xprop calls take.
  for (int i = 0; i < 250 && pid_ > 0; ++i) {
    if (CommandOutput("DISPLAY=" + display.Name() + " xprop -root _NET_SUPPORTING_WM_CHECK")
            .find("window id") != std::string::npos)
      return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

WindowManager::~WindowManager() {
  // kill with -1 or 0 would signal a whole set of processes instead of one child.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Reaps the child, so no zombie is left, and holds the destructor until it has really ended.
  waitpid(pid_, nullptr, 0);
}

bool WindowToolsMissing() {
  return std::system(
             "command -v Xvfb >/dev/null && command -v import >/dev/null && "
             "command -v xdotool >/dev/null") != 0;
}

Environment WindowEnvironment(const VirtualDisplay& display, Environment more) {
  Environment env = {{"VELUNOR_VIDEO", "window"},
                     {"DISPLAY", display.Name()},
                     {"LSAN_OPTIONS",
                      "suppressions=" VELUNOR_TESTS_DIR "/e2e_platform/system_library_leaks.supp"}};
  // Appended, not merged: a name that is already in the list appears twice.
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds limit) {
  // The steady clock keeps the limit true when the system time is changed. The file is tested
  // before the deadline, so one that is already there succeeds even with a limit of zero.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!FileExists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

bool WaitForFileText(const std::string& path, const std::string& text,
                     std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (ReadFileText(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

bool WaitForPng(const std::string& path, IndexedImage& image, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ReadIndexedPng(path, image)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

bool Running(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The program name stands in parentheses and may itself hold spaces or parentheses, so the last
  // one is sought. In "42 (a) b) Z 1" the state is two characters after it: Z, a zombie. When the
  // process is gone the line stays empty and the result is false.
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

bool VelunorWindowGeometry(const std::string& display, WindowGeometry& g,
                           const std::string& title) {
  // By the window's own name: xdotool's search cannot match a title beyond ASCII.
  XClient client;
  const unsigned long id = client.Open(display) ? client.FindWindow(title) : 0;
  if (id == 0) return false;
  const std::string out =
      CommandOutput("DISPLAY=" + display + " xdotool getwindowgeometry " + std::to_string(id));
  // Each label is sought on its own, so their order in the output does not matter.
  const auto at = out.find("Position: ");
  const auto size = out.find("Geometry: ");
  if (at == std::string::npos || size == std::string::npos) return false;
  return std::sscanf(out.c_str() + at, "Position: %d,%d", &g.x, &g.y) == 2 &&
         std::sscanf(out.c_str() + size, "Geometry: %dx%d", &g.width, &g.height) == 2;
}

void XdotoolOverWindow(const VirtualDisplay& display, const std::string& commands,
                       const std::string& title) {
  WindowGeometry window;
  VelunorWindowGeometry(display.Name(), window, title);
  // The move and the commands share one xdotool call, so the pointer is in place before a key is
  // sent. A 640 x 480 window at 192,144 gives the centre 512,384.
  std::system(("DISPLAY=" + display.Name() + " xdotool mousemove " +
               std::to_string(window.x + window.width / 2) + " " +
               std::to_string(window.y + window.height / 2) + " " + commands)
                  .c_str());
}

bool CaptureDisplay(const std::string& display, const std::string& path, DisplayImage& image) {
  // The file is read only after import has succeeded, so a capture left from an earlier attempt is
  // not taken for a new one.
  return std::system(
             ("DISPLAY=" + display + " import -window root -depth 8 ppm:" + path).c_str()) == 0 &&
         ReadPpm(path, image);
}

bool ReadPpm(const std::string& path, DisplayImage& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> image.width >> image.height >> max;
  // Exactly one whitespace byte separates the header from the pixels; left unread, it would shift
  // every component by one.
  in.get();
  if (magic != "P6" || max != 255) return false;
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  // A file cut short fails the read, and so the function.
  return static_cast<bool>(in);
}

int DifferingWindowPixels(const DisplayImage& screen, const WindowGeometry& window,
                          const IndexedImage& shot, std::string& detail, ScalerKind kind,
                          int tolerance) {
  // The shot drawn whole into a window of that size, as the window draws it.
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i)
    lut[i] = uint32_t{WidenColourRegister(shot.registers[3 * i])} << 16 |
             uint32_t{WidenColourRegister(shot.registers[3 * i + 1])} << 8 |
             WidenColourRegister(shot.registers[3 * i + 2]);
  std::vector<uint32_t> expected(static_cast<size_t>(window.width) * window.height);
  ScaleIndexed(kind, shot.pixels.data(), shot.width, shot.height, lut, 0,
               {expected.data(), window.width, window.height, window.width});
  int differing = 0;
  for (int wy = 0; wy < window.height; ++wy)
    for (int wx = 0; wx < window.width; ++wx) {
      const int px = window.x + wx, py = window.y + wy;
      const uint32_t want = expected[static_cast<size_t>(wy) * window.width + wx];
      uint32_t seen = ~uint32_t{0};
      if (px >= 0 && py >= 0 && px < screen.width && py < screen.height) {
        // Three bytes a pixel, row by row: on a screen 1024 wide, pixel 192,144 starts at byte 3 *
        // (144 * 1024 + 192) = 442944.
        const uint8_t* rgb = &screen.rgb[3 * (static_cast<size_t>(py) * screen.width + px)];
        seen = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
      }
      bool near = true;
      // Components are compared one by one: with a tolerance of 8, F8 passes for FF, being 7 away.
      for (int shift : {16, 8, 0})
        near = near && std::abs(static_cast<int>((seen >> shift) & 0xFF) -
                                static_cast<int>((want >> shift) & 0xFF)) <= tolerance;
      // The count rises only on a mismatch, and detail is written only for the first; with no
      // mismatch it keeps its earlier text.
      if (!near && differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "window pixel %d,%d shows %06X, not %06X", wx, wy, seen,
                      want);
        detail = text;
      }
    }
  return differing;
}

int CaptureUntilWindowShows(const std::string& display, const std::string& scratchPath,
                            const WindowGeometry& window, const IndexedImage& shot,
                            std::string& detail, std::chrono::milliseconds limit, ScalerKind kind,
                            int tolerance) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int differing = -1;
  // The pauses run 0, 37, 74 and so on to 222 ms, then start again at 0. The deadline is checked
  // after the capture, so at least one is tried; a failed capture keeps the count of the one
  // before.
  for (int attempt = 0;; ++attempt) {
    DisplayImage screen;
    if (CaptureDisplay(display, scratchPath, screen))
      differing = DifferingWindowPixels(screen, window, shot, detail, kind, tolerance);
    if (differing == 0 || std::chrono::steady_clock::now() > deadline) return differing;
    // A capture takes about as long as a blink phase: pauses of other lengths keep the
    // captures from falling into step with the blink.
    std::this_thread::sleep_for(std::chrono::milliseconds(37 * (attempt % 7)));
  }
}
