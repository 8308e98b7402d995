// What the window tests need of the X display that xdotool cannot do: a virtual display of
// our own (Xvfb), the close request a window manager sends when the player closes the window,
// and the full-screen requests a window sends to its window manager.
//
// libX11 is loaded at run time, so the tests link against nothing of X; without it (or
// without Xvfb) the tests that need it are skipped.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/reference_images.h"

// A fresh Xvfb on a display number it picks itself (-displayfd), so parallel tests and other
// users of the machine never share one. Started with -noreset: without it the server resets
// whenever its last client leaves.
class VirtualDisplay {
 public:
  bool Start();
  void Stop();
  ~VirtualDisplay() { Stop(); }
  const std::string& Name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string name_;
};

class XClient {
 public:
  // False when libX11 cannot be loaded or the display not opened.
  bool Open(const std::string& display);
  ~XClient();
  // The top-level window with this title, 0 when there is none.
  unsigned long FindWindow(const std::string& title);
  // WM_DELETE_WINDOW, as a window manager sends it for the window's close button.
  bool RequestClose(unsigned long window);
  // From now on, requests that windows send to the window manager reach this client.
  void WatchWindowManagerRequests();
  // Waits for a _NET_WM_STATE request about full screen: +1 to enter it, -1 to leave it, 0 when
  // none came in the time. window gets the window that asked.
  int WaitForFullscreenRequest(std::chrono::milliseconds limit, unsigned long& window);
  // Gives the window a new place and size, as a window manager does.
  void MoveResize(unsigned long window, int x, int y, int width, int height);

 private:
  void* library_ = nullptr;
  void* display_ = nullptr;
};

bool FileExists(const std::string& path);
// Waits until the file exists; false after the limit.
bool WaitForFile(const std::string& path, std::chrono::milliseconds limit);
// The standard output of a shell command.
std::string CommandOutput(const std::string& command);

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};
// Place and size of the window titled VELUNOR, as xdotool sees it; false when there is none.
bool VelunorWindowGeometry(const std::string& display, WindowGeometry& geometry);

// The whole display as import sees it, 8 bits a component.
struct DisplayImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
bool CaptureDisplay(const std::string& display, const std::string& scratchPath,
                    DisplayImage& image);
// Compares a sample of the window's pixels with the shot scaled into the window's largest 4:3
// area, as the window shows it; returns how many differ and describes the first in detail.
int DifferingWindowPixels(const DisplayImage& screen, const WindowGeometry& window,
                          const IndexedImage& shot, std::string& detail);
