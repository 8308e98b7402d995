// The window as plain calls: no SDL type crosses this header. The platform's window host
// (platform/window_host.cpp) drives it; nothing else includes it. sdl_window.cpp is the SDL2
// window and its events, and hands each frame to a presenter (presenter.h); canvas_window.cpp
// is the same for the browser.
#pragma once
#include <cstdint>
#include <string>

struct WindowEvent {
  enum Kind {
    kNone,
    kKeyDown,
    kKeyRepeat,  // the desktop's own repeat of a key that gives text; the text follows
    kKeyUp,
    kText,
    kPause,
    kScreenshot,
    kQuit,
    kRedraw,
    kFocusLost
  } kind = kNone;
  int keyId = 0;          // the physical key, for key up and the typematic repeat
  uint8_t character = 0;  // kKeyDown: the keystroke, when the key gives no text
  uint8_t scan = 0;
  bool givesText = false;  // kKeyDown: the character follows as a kText event
  std::string text;        // kText: UTF-8
};

struct WindowSettings {
  int scale = 0;  // the first size as scale x (320 x 240); 0: the largest that fits the desktop
  bool fullscreen = false;
  bool sharp = true;  // the sharp scaler; false: the nearest pixel
};

// Opens the resizable window with the title. False with the reason in error when there is
// no display.
bool WindowOpen(const char* title, const WindowSettings& settings, std::string& error);
void WindowClose();
// The hook runs when the display goes away under the open window (the X server ended); it
// must end the program, which cannot go on without its display.
void WindowOnDisplayLost(void (*hook)());
void WindowSetTitle(const char* title);
// The next event, if any; Alt+Enter is handled inside (fullscreen) and never reported.
// Ctrl+F12 is reported as kScreenshot and never as a key.
bool WindowPollEvent(WindowEvent& event);
// Sleeps until an event comes or the microseconds have passed. False when the time ran out
// with nothing come: the caller may then leave the events unasked.
bool WindowWaitEvent(int64_t microseconds);
// One frame, and the one record of what may have changed since the last: the host fills it
// from the graphics kernel's account, and every presenter (and the browser's canvas) draws by
// it alone.
struct WindowFrame {
  const uint8_t* pixels;  // width x height palette indices
  int width, height;
  const uint8_t* rgb;  // the 256 colours, 8-bit red, green, blue
  // Pixels may differ from the last frame of the same size only in rows firstDrawn to
  // lastDrawn; the colours may all have changed.
  int firstDrawn, lastDrawn;
  bool whole;  // everything, borders too: the window may have lost what it showed
};
// Shows the frame scaled with crisp pixels into the largest 4:3 area of the window. Only the
// parts that differ from the last picture shown are drawn and sent, unless whole asks for
// everything.
void WindowPresent(const WindowFrame& frame);
// The display's refresh rate in Hz (60 when the display does not say).
int WindowRefreshRate();
// How long a wait for a key may sleep at most before the window system is asked for its
// events again, in milliseconds.
int WindowLongestWait();
