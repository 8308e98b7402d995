// Figures of the window that need the frame log of a run (VELUNOR_FRAME_LOG): lines
// "frame REAL PROGRAM g|t" for every frame shown, "key REAL PROGRAM" for every real key press
// and "sync REAL PROGRAM" whenever real time has caught up with the program after a sleep,
// REAL on the monotonic clock and both in microseconds.
//
//   bench_window keys DISPLAY LOG [COUNT]
//       Presses Right and Left in turn, COUNT times, through the XTest extension, into the
//       window under the pointer (a game in play), and prints the time from each press to the
//       first frame shown after the window took the key: the frame that shows the moved stone.
//   bench_window lateness LOG LABEL
//       The latest and the median graphics frame against its program time.
//   bench_window drift LOG
//       From the first graphics frame after the text mode (the intro begins) to the last frame
//       of the log (the welcome window is drawn and waits): real time against program time,
//       each end taken where real time caught up next. A frame's own program time is no good
//       end: it is shown before the wait that follows its drawing.
//
// libX11 and libXtst are loaded at run time; nothing here needs their development files.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Line {
  std::string kind;
  bool frame = false;
  long long real = 0, program = 0;
  char mode = 0;
};

std::vector<Line> ReadLog(const char* path) {
  std::vector<Line> lines;
  std::ifstream in(path);
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    std::string kind;
    Line line;
    fields >> kind >> line.real >> line.program >> line.mode;
    if (kind != "frame" && kind != "key" && kind != "sync") continue;
    line.kind = kind;
    line.frame = kind == "frame";
    lines.push_back(line);
  }
  return lines;
}

long long MonotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int Drift(const char* path) {
  const std::vector<Line> lines = ReadLog(path);
  size_t first = lines.size(), last = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].frame) continue;
    if (lines[i].mode == 't') first = lines.size();
    if (lines[i].mode == 'g' && first == lines.size()) first = i;
    last = i;
  }
  auto syncAfter = [&](size_t i) {
    while (i < lines.size() && lines[i].kind != "sync") ++i;
    return i;
  };
  first = syncAfter(first), last = syncAfter(last);
  if (first >= lines.size() || last >= lines.size() || last <= first) {
    std::printf("window: intro drift: no graphics frames in %s\n", path);
    return 1;
  }
  const double program = (lines[last].program - lines[first].program) / 1e6;
  const double real = (lines[last].real - lines[first].real) / 1e6;
  char label[100];
  std::snprintf(label, sizeof label, "window: intro, real against program time over %.1f s",
                program);
  std::printf("%-58s %+7.2f %%    goal within 1 %%\n", label, (real - program) / program * 100);
  std::printf(
      "  %.3f s of real time for %.3f s of program time, from the intro's first frame "
      "to the welcome window\n",
      real, program);
  return 0;
}

// How late each graphics frame came: its program time put on the real clock through the last
// sync before it (where real time had caught up with the program), against when it was shown.
// A frame shown before its program time, while the program ran ahead, is not late.
int Lateness(const char* path, const char* label, double goal) {
  const std::vector<Line> lines = ReadLog(path);
  std::vector<double> late;
  long long offset = 0;
  bool synced = false;
  for (const Line& line : lines) {
    if (line.kind == "sync") offset = line.real - line.program, synced = true;
    if (!line.frame || !synced || line.mode != 'g') continue;
    late.push_back(std::max(0LL, line.real - line.program - offset) / 1000.0);
  }
  if (late.empty()) {
    std::printf("%s: frame lateness: no graphics frames in %s\n", label, path);
    return 1;
  }
  std::sort(late.begin(), late.end());
  char text[100];
  std::snprintf(text, sizeof text, "%s: latest frame of %zu", label, late.size());
  std::printf("%-58s %7.1f ms   goal <= %.1f ms (a quarter of a frame at 60 Hz)\n", text,
              late.back(), goal);
  std::printf("  median %.1f ms, 99th percentile %.1f ms\n", late[late.size() / 2],
              late[late.size() * 99 / 100]);
  return 0;
}

// The few calls of libX11 and XTest, looked up at run time.
using Display = void;
struct X {
  Display* (*OpenDisplay)(const char*);
  unsigned long (*StringToKeysym)(const char*);
  unsigned char (*KeysymToKeycode)(Display*, unsigned long);
  int (*Flush)(Display*);
  int (*CloseDisplay)(Display*);
  int (*FakeKeyEvent)(Display*, unsigned, int, unsigned long);
};

bool LoadX(X& x) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!xlib || !xtst) return false;
  x.OpenDisplay = reinterpret_cast<decltype(x.OpenDisplay)>(dlsym(xlib, "XOpenDisplay"));
  x.StringToKeysym = reinterpret_cast<decltype(x.StringToKeysym)>(dlsym(xlib, "XStringToKeysym"));
  x.KeysymToKeycode =
      reinterpret_cast<decltype(x.KeysymToKeycode)>(dlsym(xlib, "XKeysymToKeycode"));
  x.Flush = reinterpret_cast<decltype(x.Flush)>(dlsym(xlib, "XFlush"));
  x.CloseDisplay = reinterpret_cast<decltype(x.CloseDisplay)>(dlsym(xlib, "XCloseDisplay"));
  x.FakeKeyEvent = reinterpret_cast<decltype(x.FakeKeyEvent)>(dlsym(xtst, "XTestFakeKeyEvent"));
  return x.OpenDisplay && x.StringToKeysym && x.KeysymToKeycode && x.Flush && x.CloseDisplay &&
         x.FakeKeyEvent;
}

int Keys(const char* displayName, const char* path, int count, const char* where, double goal) {
  X x;
  if (!LoadX(x)) {
    std::printf("window: key press to frame: libX11 or libXtst missing\n");
    return 1;
  }
  Display* display = x.OpenDisplay(displayName);
  if (!display) {
    std::printf("window: key press to frame: cannot open display %s\n", displayName);
    return 1;
  }
  const unsigned keys[2] = {x.KeysymToKeycode(display, x.StringToKeysym("Right")),
                            x.KeysymToKeycode(display, x.StringToKeysym("Left"))};
  std::vector<long long> pressed;
  for (int i = 0; i < count; ++i) {
    // Released well before the typematic delay; the next press comes after the frame.
    const long long at = MonotonicMicros();
    x.FakeKeyEvent(display, keys[i % 2], 1, 0);
    x.Flush(display);
    pressed.push_back(at);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    x.FakeKeyEvent(display, keys[i % 2], 0, 0);
    x.Flush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(210));
  }
  x.CloseDisplay(display);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  const std::vector<Line> lines = ReadLog(path);
  std::vector<double> latencies, taken;
  for (long long at : pressed) {
    auto key = std::find_if(lines.begin(), lines.end(),
                            [&](const Line& l) { return !l.frame && l.real >= at; });
    if (key == lines.end()) continue;
    auto frame = std::find_if(key, lines.end(), [](const Line& l) { return l.frame; });
    if (frame == lines.end() || frame->real - at > 200000) continue;
    taken.push_back((key->real - at) / 1000.0);
    latencies.push_back((frame->real - at) / 1000.0);
  }
  if (latencies.empty()) {
    std::printf("window: key press to frame: no frame followed a key (is a game in play?)\n");
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  std::sort(taken.begin(), taken.end());
  char label[100];
  std::snprintf(label, sizeof label, "%s: key press to the frame with the moved stone", where);
  std::printf("%-58s %7.1f ms   goal <= %.1f ms\n", label, latencies[latencies.size() / 2], goal);
  std::printf(
      "  median of %zu presses; fastest %.1f ms, slowest %.1f ms; the window took the "
      "key after %.1f ms (median)\n",
      latencies.size(), latencies.front(), latencies.back(), taken[taken.size() / 2]);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "keys") == 0)
    return Keys(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 20, argc > 5 ? argv[5] : "window",
                argc > 6 ? std::atof(argv[6]) : 16.7);
  if (argc == 3 && std::strcmp(argv[1], "drift") == 0) return Drift(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "lateness") == 0) return Lateness(argv[2], argv[3], 4.2);
  std::fprintf(stderr,
               "usage: bench_window keys DISPLAY LOG [COUNT] [LABEL] | bench_window drift LOG |\n"
               "       bench_window lateness LOG LABEL\n");
  return 2;
}
