#include "platform/window/x11_window.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cstdio>

namespace {
Display* display = nullptr;
::Window window = 0;
void (*displayLost)() = nullptr;
bool eventsAllRead = false;

// Xlib calls this when the connection to the display breaks (the X server ended) and ends
// the process with exit code 1 once it returns; the hook ends the program first, its own way.
int OnDisplayLost(Display* lost) {
  std::fprintf(stderr, "velunor: the display %s went away\n", DisplayString(lost));
  if (auto hook = displayLost) {
    displayLost = nullptr;
    hook();
  }
  return 0;
}
}  // namespace

bool X11Attach(SDL_Window* sdlWindow) {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return false;
  XSetIOErrorHandler(OnDisplayLost);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  return true;
}

bool X11Attached() {
  return display != nullptr;
}

Display* X11Display() {
  return display;
}

::Window X11Window() {
  return window;
}

void X11OnDisplayLost(void (*hook)()) {
  displayLost = hook;
}

bool X11WindowManagerRunning() {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) == Success &&
      type != None && items > 0;
  if (data) XFree(data);
  return found;
}

// SDL takes the display's size as given while the window keeps its own, and the picture shows
// cropped to its top-left part; going back, SDL is told the size it has again.
void X11FitWithoutWindowManager(SDL_Window* sdlWindow, bool fullscreen, const SDL_Rect& windowed) {
  if (!display || X11WindowManagerRunning()) return;
  SDL_Rect place = windowed;
  if (fullscreen) {
    const int index = SDL_GetWindowDisplayIndex(sdlWindow);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &place) != 0) return;
  }
  XMoveResizeWindow(display, window, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  if (fullscreen) XRaiseWindow(display, window);
  XFlush(display);
  if (!fullscreen) SDL_SetWindowSize(sdlWindow, windowed.w, windowed.h);
}

void X11EventsMayBeUnread() {
  eventsAllRead = false;
}

void X11EventsAllRead() {
  eventsAllRead = true;
}

bool X11Wait(int64_t microseconds) {
  if (XEventsQueued(display, eventsAllRead ? QueuedAlready : QueuedAfterFlush) > 0) return true;
  eventsAllRead = true;
  // To the microsecond: a frame woken a millisecond late is shown a millisecond late.
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  const timespec timeout{static_cast<time_t>(microseconds / 1000000),
                         static_cast<long>(microseconds % 1000000 * 1000)};
  return ppoll(&connection, 1, &timeout, nullptr) != 0;
}
