// The window's side on X, in a build with X11 (VELUNOR_WITH_X11) and while SDL runs on the
// x11 driver: a display that goes away, the fit to the screen where no window manager runs,
// and a sleep that is one poll of the connection.
#pragma once
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>

// Takes the X connection of the window; false when SDL runs on another driver.
bool X11Attach(SDL_Window* window);
bool X11Attached();
Display* X11Display();
::Window X11Window();
// The hook ends the program when the connection breaks.
void X11OnDisplayLost(void (*hook)());
// Whether a window manager runs on the display: it announces itself on the root window.
bool X11WindowManagerRunning();
// Without a window manager nobody acts on the full-screen request: the window takes the place
// itself (the display's bounds, or the windowed place and size).
void X11FitWithoutWindowManager(SDL_Window* window, bool fullscreen, const SDL_Rect& windowed);

// Whether every event the X server sent is in SDL's or Xlib's queue and every request has
// been sent: a wait then needs no system calls before its poll of the connection. Only a flush
// that reads the connection empty (Xlib's, and SDL's pump that found nothing) makes it so;
// whatever else goes to the server may leave a request unsent or an event read by a wait for a
// reply into xcb's own queue, where a poll of the connection would not see it.
void X11EventsMayBeUnread();
void X11EventsAllRead();
// Sleeps on the connection to the microsecond until the server sends something; false when
// the time ran out with nothing come.
bool X11Wait(int64_t microseconds);
