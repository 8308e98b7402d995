// The close button of a window on the virtual display. libX11 is opened at run time, so the
// tests need no X library to link.
#include "tests/faults/virtual_display.h"

#include <dlfcn.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>

// Connects to the display as a client of its own, sends the window one close request and
// disconnects, all within the call. False means the library, one of its five functions or the
// display could not be had, or the send failed; true does not mean that the window has closed.
bool VirtualDisplay::CloseWindow(unsigned long window) const {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
  auto send =
      reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
  auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
  auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
  bool sent = false;
  if (open && atom && send && sync && closeDisplay) {
    if (Display* display = open(name_.c_str())) {
      XEvent event = {};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = atom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      // With an empty event mask the server delivers the event to the client that created the
      // window, whatever events it selected.
      sent = send(display, window, False, NoEventMask, &event) != 0;
      sync(display, False);
      closeDisplay(display);
    }
  }
  dlclose(x11);
  return sent;
}

#else

// Without the Xlib header at build time, callers get the same false as for a failed send.
bool VirtualDisplay::CloseWindow(unsigned long) const {
  return false;
}

#endif
