// A virtual X display of our own (Xvfb) for the tests that run the program in a real window,
// and an X client that does there what a window manager would: find the window by its title,
// send the close request of its close button, watch its full-screen requests, move it.
//
// libX11 is loaded at run time, so the tests link against nothing of X. No X header is
// included here: Xlib's names (Display, Window, Screen, None, Bool) stay in the .cpp, where
// they cannot meet the program's own.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

// A fresh Xvfb on a display number it picks itself (-displayfd), so parallel tests and other
// users of the machine never share one. Started with -noreset: without it the server resets
// whenever its last client leaves.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() { Stop(); }

  // Whether Xvfb is installed at all.
  static bool Available();
  // screen is Xvfb's: width x height x depth. withoutSharedMemory leaves out the extension
  // through which clients share their pixels' memory, as a display on another machine lacks it.
  bool Start(const char* screen = "1024x768x24", bool withoutSharedMemory = false);
  void Stop();
  const std::string& Name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string name_;
};

class XClient {
 public:
  XClient() = default;
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  ~XClient();

  // False when libX11 cannot be loaded or the display not opened.
  bool Open(const std::string& display);
  // The window with this exact title, 0 when there is none.
  unsigned long FindWindow(const std::string& title);
  // WM_PROTOCOLS with WM_DELETE_WINDOW, as a window manager sends it for the close button.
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
