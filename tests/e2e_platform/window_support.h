// What the window tests need around the virtual display: waiting for the program's files, the
// window's place and size as xdotool sees it, and the screen as import captures it.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/scaler.h"
#include "tests/support/reference_images.h"
#include "tests/support/test_files.h"
#include "tests/support/virtual_display.h"

using Environment = std::vector<std::pair<std::string, std::string>>;

// A window manager (openbox) on the display, ended with the object.
class WindowManager {
 public:
  WindowManager() = default;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  ~WindowManager();
  static bool Available();
  // Starts it and waits until it has announced itself on the root window; false if it did not.
  bool Start(const VirtualDisplay& display);

 private:
  int pid_ = -1;
};

// Whether Xvfb, import or xdotool is missing.
bool WindowToolsMissing();
// The environment of a run in a window on the display, and more.
Environment WindowEnvironment(const VirtualDisplay& display, Environment more = {});

// Waits until the file exists; false after the limit.
bool WaitForFile(const std::string& path, std::chrono::milliseconds limit);
// Waits until the file holds the text (a record is written key by key); false after the limit.
bool WaitForFileText(const std::string& path, const std::string& text,
                     std::chrono::milliseconds limit);
// Waits until the file reads as a whole PNG (the program may still be writing it); false after
// the limit.
bool WaitForPng(const std::string& path, IndexedImage& image, std::chrono::milliseconds limit);
// Whether the program has not yet ended. The runner reaps it only after the test's callback,
// so an ended program is a zombie until then.
bool Running(int pid);
// The standard output of a shell command.
std::string CommandOutput(const std::string& command);

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};
// Place and size of the window with the title, as xdotool sees it; false when there is none.
bool VelunorWindowGeometry(const std::string& display, WindowGeometry& geometry,
                           const std::string& title = "VELUNOR");
// Runs xdotool's commands (e.g. "key ctrl+F12", "keydown Down") with the pointer over the
// window with the title: keys go to the window under the pointer, there is no window manager
// to focus it.
void XdotoolOverWindow(const VirtualDisplay& display, const std::string& commands,
                       const std::string& title = "VELUNOR");
// Presses the keys (xdotool's names) in the window.
inline void PressInWindow(const VirtualDisplay& display, const std::string& keys) {
  XdotoolOverWindow(display, "key " + keys);
}

// The whole display as import sees it, 8 bits a component.
struct DisplayImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
bool CaptureDisplay(const std::string& display, const std::string& scratchPath,
                    DisplayImage& image);
// A binary PPM of 8 bits a component.
bool ReadPpm(const std::string& path, DisplayImage& image);
// Compares every pixel of the window with the shot drawn whole at the window's size by the
// window's scaler; returns how many differ by more than tolerance in a component (a display
// of fewer bits keeps fewer of them) and describes the first in detail.
int DifferingWindowPixels(const DisplayImage& screen, const WindowGeometry& window,
                          const IndexedImage& shot, std::string& detail,
                          ScalerKind kind = ScalerKind::kSharp, int tolerance = 0);
// Captures the display until the window shows the shot (DifferingWindowPixels is 0) or the
// limit has passed: a frame may still be on its way, and a blinking cursor is off only half the
// time. Returns the count of the last capture, -1 when no capture could be made.
int CaptureUntilWindowShows(const std::string& display, const std::string& scratchPath,
                            const WindowGeometry& window, const IndexedImage& shot,
                            std::string& detail, std::chrono::milliseconds limit,
                            ScalerKind kind = ScalerKind::kSharp, int tolerance = 0);
