// Speed of the framed windows. Run in the game folder (velunor.bgi must be there):
//   bench_gfx [folder]
// Headless by default; with VELUNOR_VIDEO=window the half-second opening is also timed on
// the wall clock, which must follow the program clock in the window.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "gfx/palette.h"
#include "gfx/windows.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The main menu's window: (30, 20)-(190, 112), height 92.
constexpr int kX1 = 30, kY1 = 20, kX2 = 190, kY2 = 112;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const char* video = std::getenv("VELUNOR_VIDEO");
  const bool window = video && std::strcmp(video, "window") == 0;
  if (window) {
    char* none[] = {argv[0], nullptr};
    PlatformInit(1, none);
  } else {
    PlatformInitHeadlessForTests();
  }
  StartGraphics();
  if (graphresult() != grOk) {
    std::fprintf(stderr, "bench_gfx: no graphics (velunor.bgi in %s?)\n", argc > 1 ? argv[1] : ".");
    return 1;
  }

  if (!window) {
    DelayFactor = 0;
    constexpr int kRounds = 20000, kRepeats = 5;
    for (int i = 0; i < 200; ++i) OpenWindow(kX1, kY1, kX2, kY2, 0);
    std::vector<double> bare, saved;
    for (int r = 0; r < kRepeats; ++r) {
      auto start = Clock::now();
      for (int i = 0; i < kRounds; ++i) OpenWindow(kX1, kY1, kX2, kY2, 0);
      bare.push_back(MicrosSince(start) / kRounds);
      start = Clock::now();
      for (int i = 0; i < kRounds; ++i) {
        OpenWindow(kX1, kY1, kX2, kY2, 5);
        RestoreUnder(5);
      }
      saved.push_back(MicrosSince(start) / kRounds);
    }
    std::sort(bare.begin(), bare.end());
    std::sort(saved.begin(), saved.end());
    std::printf("%-58s %7.1f us   goal < 200 us\n",
                "OpenWindow of the main menu at DelayFactor 0, a call", bare[kRepeats / 2]);
    std::printf(
        "  median of %d runs of %d calls, %.1f to %.1f us; with its save-under and\n"
        "  RestoreUnder: %.1f us a window (median)\n",
        kRepeats, kRounds, bare.front(), bare.back(), saved[kRepeats / 2]);
  }

  DelayFactor = 40;
  const int h = kY2 - kY1;
  const double figure = (h / 2) * 5.0 + (h - 5) * 3.0;
  // The window lets the program run up to a frame ahead before it sleeps: a wait of 50 ms
  // before and after the opening ends where real time has caught up with the program.
  constexpr unsigned kCatchUp = 50;
  if (window) Delay(kCatchUp);
  const uint64_t programStart = ProgramMicros();
  const auto wallStart = Clock::now();
  OpenWindow(kX1, kY1, kX2, kY2, 5);
  const double program = (ProgramMicros() - programStart) / 1000.0;
  if (window) Delay(kCatchUp);
  const double wall = MicrosSince(wallStart) / 1000.0 - kCatchUp;
  RestoreUnder(5);
  if (!window)
    std::printf("%-58s %7.1f ms   goal %.0f ms (h/2 x 5 + (h - 5) x 3, h = %d)\n",
                "OpenWindow of the main menu at DelayFactor 40, program time", program, figure, h);
  else
    std::printf("%-58s %7.1f ms   goal %.0f ms, its program time (%.1f ms)\n",
                "OpenWindow at DelayFactor 40 in the window, real time", wall, figure, program);
  closegraph();
  return 0;
}
