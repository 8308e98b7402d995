#include "tests/e2e_platform/window_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

bool WaitForFile(const std::string& path, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!FileExists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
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

bool VelunorWindowGeometry(const std::string& display, WindowGeometry& g) {
  const std::string out =
      CommandOutput("DISPLAY=" + display + " xdotool search --name '^VELUNOR$' getwindowgeometry");
  const auto at = out.find("Position: ");
  const auto size = out.find("Geometry: ");
  if (at == std::string::npos || size == std::string::npos) return false;
  return std::sscanf(out.c_str() + at, "Position: %d,%d", &g.x, &g.y) == 2 &&
         std::sscanf(out.c_str() + size, "Geometry: %dx%d", &g.width, &g.height) == 2;
}

bool CaptureDisplay(const std::string& display, const std::string& path, DisplayImage& image) {
  if (std::system(("DISPLAY=" + display + " import -window root -depth 8 ppm:" + path).c_str()) !=
      0)
    return false;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> image.width >> image.height >> max;
  in.get();
  if (magic != "P6" || max != 255) return false;
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(in);
}

int DifferingWindowPixels(const DisplayImage& screen, const WindowGeometry& window,
                          const IndexedImage& shot, std::string& detail) {
  // The largest 4:3 area of the window, centred, as the window backend scales into it.
  int w = window.width, h = window.width * 3 / 4;
  if (h > window.height) h = window.height, w = window.height * 4 / 3;
  const int left = window.x + (window.width - w) / 2, top = window.y + (window.height - h) / 2;
  int differing = 0;
  for (int wy = 1; wy < h; wy += 7)
    for (int wx = 1; wx < w; wx += 5) {
      const int sx = (2 * wx + 1) * shot.width / (2 * w), sy = (2 * wy + 1) * shot.height / (2 * h);
      const int index = shot.pixels[sy * shot.width + sx];
      const uint8_t* expected = &shot.registers[3 * index];
      const int px = left + wx, py = top + wy;
      if (px < 0 || py < 0 || px >= screen.width || py >= screen.height) {
        ++differing;
        continue;
      }
      const uint8_t* seen = &screen.rgb[3 * (static_cast<size_t>(py) * screen.width + px)];
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && seen[c] == expected[c] * 4 + expected[c] / 16;
      if (!same && differing++ == 0)
        detail = "window pixel " + std::to_string(wx) + "," + std::to_string(wy) + " shows " +
                 std::to_string(seen[0]) + "," + std::to_string(seen[1]) + "," +
                 std::to_string(seen[2]) + " for index " + std::to_string(index);
    }
  return differing;
}
