/*
 * Runs a private Xvfb server as a child process and talks to it through libX11 calls looked up at
 * run time. Start reads the number the server picked from a pipe, and the resulting name is what
 * XClient::Open takes. The client's other methods use the opened display unchecked, so Open must
 * have succeeded first. Requests for full screen are seen only if WatchWindowManagerRequests ran
 * before they were sent. All clients share one table of function pointers.
 */
#include "tests/support/virtual_display.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <type_traits>

namespace {
using namespace std::chrono_literals;

// The few libX11 calls the tests make, looked up when the library is loaded.
struct Xlib {
  // These signatures are written by hand and must match Xlib's: the addresses come untyped from
  // dlsym, so the compiler cannot check them.
  Display* (*OpenDisplay)(const char*);
  int (*CloseDisplay)(Display*);
  Window (*RootOf)(Display*);
  Atom (*InternAtom)(Display*, const char*, Bool);
  Status (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned*);
  Status (*FetchName)(Display*, Window, char**);
  int (*Free)(void*);
  Status (*SendEvent)(Display*, Window, Bool, long, XEvent*);
  int (*Sync)(Display*, Bool);
  int (*SelectInput)(Display*, Window, long);
  int (*Pending)(Display*);
  int (*NextEvent)(Display*, XEvent*);
  int (*MoveResizeWindow)(Display*, Window, int, int, unsigned, unsigned);
} x;

// One missing function makes the whole load fail, so after true every pointer in the table can be
// called.
bool Load(void*& library) {
  library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  bool ok = true;
  auto get = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    ok = ok && function;
  };
  get(x.OpenDisplay, "XOpenDisplay");
  get(x.CloseDisplay, "XCloseDisplay");
  get(x.RootOf, "XDefaultRootWindow");
  get(x.InternAtom, "XInternAtom");
  get(x.QueryTree, "XQueryTree");
  get(x.FetchName, "XFetchName");
  get(x.Free, "XFree");
  get(x.SendEvent, "XSendEvent");
  get(x.Sync, "XSync");
  get(x.SelectInput, "XSelectInput");
  get(x.Pending, "XPending");
  get(x.NextEvent, "XNextEvent");
  get(x.MoveResizeWindow, "XMoveResizeWindow");
  return ok;
}

// Searches depth first, a window before its children, and returns the first exact match. Names and
// child lists are allocated by Xlib and must go back through its own Free.
Window Find(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (x.FetchName(display, window, &name) && name) {
    const bool match = title == name;
    x.Free(name);
    if (match) return window;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (x.QueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = Find(display, children[i], title);
    if (children) x.Free(children);
  }
  return found;
}
}  // namespace

bool VirtualDisplay::Available() {
  return std::system("command -v Xvfb >/dev/null") == 0;
}

bool VirtualDisplay::Start(const char* screen, bool withoutSharedMemory) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    std::freopen("/dev/null", "w", stderr);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
           screen, withoutSharedMemory ? "-extension" : nullptr,
           "MIT-SHM",  // else the list ends there
           static_cast<char*>(nullptr));
    // Reached only when Xvfb could not be executed. _exit leaves the parent's copied stdio buffers
    // unflushed and its exit handlers unrun.
    _exit(127);
  }
  // With the parent's write end closed, a server that dies early gives end of file at once instead
  // of a wait for the timeout.
  close(fds[1]);
  // Xvfb writes the display number once it takes connections.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c;
  // Waits up to ten seconds for each byte. "99" and a line end give ":99"; a failed fork skips the
  // loop and leaves the number empty.
  while (pid_ > 0 && poll(&wait, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) {
    Stop();
    return false;
  }
  name_ = ":" + number;
  return true;
}

void VirtualDisplay::Stop() {
  // The guard matters: kill with pid -1 would signal every process the user may signal. Resetting
  // pid_ below lets the destructor follow an explicit Stop.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

bool XClient::Open(const std::string& display) {
  if (!Load(library_)) return false;
  display_ = x.OpenDisplay(display.c_str());
  return display_ != nullptr;
}

XClient::~XClient() {
  if (display_) x.CloseDisplay(static_cast<Display*>(display_));
  // The library stays loaded: Xlib keeps process-wide state that outlives a display.
}

unsigned long XClient::FindWindow(const std::string& title) {
  Display* display = static_cast<Display*>(display_);
  return Find(display, x.RootOf(display), title);
}

bool XClient::RequestClose(unsigned long window) {
  Display* display = static_cast<Display*>(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x.InternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(x.InternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask sends the event to the client that created the window, whatever events it
  // selected.
  const bool sent = x.SendEvent(display, window, False, NoEventMask, &event) != 0;
  // Xlib buffers requests; Sync sends them and waits until the server has handled them.
  x.Sync(display, False);
  return sent;
}

void XClient::WatchWindowManagerRequests() {
  Display* display = static_cast<Display*>(display_);
  // Window manager requests are sent to the root window with the substructure masks. The notify
  // mask may be held by several clients and, unlike the redirect mask, does not hold back mapping
  // or resizing.
  x.SelectInput(display, x.RootOf(display), SubstructureNotifyMask);
  x.Sync(display, False);
}

int XClient::WaitForFullscreenRequest(std::chrono::milliseconds limit, unsigned long& window) {
  Display* display = static_cast<Display*>(display_);
  const Atom state = x.InternAtom(display, "_NET_WM_STATE", False);
  const Atom fullscreen = x.InternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Pending is asked first because NextEvent blocks on an empty queue, which would overrun the
    // deadline.
    while (x.Pending(display)) {
      XEvent event;
      x.NextEvent(display, &event);
      if (event.type != ClientMessage || event.xclient.message_type != state) continue;
      const XClientMessageEvent& message = event.xclient;
      // One request can change two states at once, so full screen may stand in either slot.
      if (static_cast<Atom>(message.data.l[1]) != fullscreen &&
          static_cast<Atom>(message.data.l[2]) != fullscreen)
        continue;
      window = message.window;
      if (message.data.l[0] == 1) return 1;   // _NET_WM_STATE_ADD
      // Any other action, such as 2 for toggle, returns nothing here and the wait goes on.
      if (message.data.l[0] == 0) return -1;  // _NET_WM_STATE_REMOVE
    }
    std::this_thread::sleep_for(10ms);
  }
  return 0;
}

// The position is x0 and y0 because x is the table of Xlib calls.
void XClient::MoveResize(unsigned long window, int x0, int y0, int width, int height) {
  Display* display = static_cast<Display*>(display_);
  x.MoveResizeWindow(display, window, x0, y0, width, height);
  x.Sync(display, False);
}
