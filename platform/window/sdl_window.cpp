// The SDL2 window and its events. How a frame reaches the screen is a presenter's business
// (presenter.h): on X memory shared with the server where it can, on Wayland a renderer, else
// SDL's window surface.
#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/window/presenter.h"
#include "platform/window/sdl_controller.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/window_system.h"
#ifdef VELUNOR_WITH_X11
#include "platform/window/x11_window.h"
#endif

// The icon is cut from the title picture at build time and linked into the program alone; other
// users of the window (tests, benchmarks) do without it. A Windows program has no weak
// symbols, and there the program is the window's only user.
#if VELUNOR_ICON_ALWAYS_LINKED
extern const unsigned char kWindowIconRgba[];
extern const int kWindowIconSize;
#else
extern const unsigned char kWindowIconRgba[] __attribute__((weak));
extern const int kWindowIconSize __attribute__((weak));
#endif

namespace {
SDL_Window* window = nullptr;
bool fullscreen = false;
SDL_Rect windowed{0, 0, 640, 480};  // the window's place and size out of full screen
ScalerKind scalerKind = ScalerKind::kSharp;
// Left to the end of the process, as the window is (WindowClose): what it holds of the display
// goes with the connection.
Presenter* presenter = nullptr;

// Only a window that had the focus pauses when it loses it: one that the player gave the focus
// or pressed a key in. On an X display without a window manager SDL gives a new window the
// focus itself; a manager that starts later takes it away again, and so may one that keeps new
// windows from taking the focus. That first focus was never the player's.
bool hadFocus = false;
bool ownFocusFirst = false;

void EventsMayBeUnread() {
#ifdef VELUNOR_WITH_X11
  X11EventsMayBeUnread();
#endif
}

void FitWithoutWindowManager() {
#ifdef VELUNOR_WITH_X11
  if (X11Attached()) X11FitWithoutWindowManager(window, fullscreen, windowed);
#endif
}

// The display the environment names, for the message when it cannot be reached.
const char* NamedDisplay() {
  if (const char* wayland = SDL_getenv("WAYLAND_DISPLAY"); wayland && *wayland) return wayland;
  const char* x = SDL_getenv("DISPLAY");
  return x && *x ? x : nullptr;
}

void ShowFullscreen(bool on) {
  if (on && !fullscreen) {
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  }
  fullscreen = on;
  SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  FitWithoutWindowManager();
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
}

// A whole multiple of 320 x 240, the game screen at the 4:3 shape of a monitor: the one asked
// for, or else the largest from 640 x 480 up that leaves a margin of the desktop free.
void StartSize(int scale, int& width, int& height) {
  if (scale <= 0) {
    scale = 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
      while (scale < 10 && 320 * (scale + 1) <= usable.w * 9 / 10 &&
             240 * (scale + 1) <= usable.h * 9 / 10)
        ++scale;
  }
  width = 320 * scale, height = 240 * scale;
}

void SetIcon() {
#if !VELUNOR_ICON_ALWAYS_LINKED
  if (!kWindowIconRgba || !&kWindowIconSize) return;
#endif
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      4 * kWindowIconSize, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
}  // namespace

bool WindowOpen(const char* title, const WindowSettings& settings, std::string& error) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGINT and SIGTERM are the platform's: they end the program through its emergency exit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drawing into memory, which nobody sees: that is no
  // display, unless the user asked for it by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!SDL_getenv("SDL_VIDEODRIVER") && driver &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    error = NamedDisplay()
                ? std::string("cannot open the display ") + NamedDisplay()
                : "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)";
    SDL_Quit();
    return false;
  }
  const bool wayland = driver && SDL_strcmp(driver, "wayland") == 0;
  // Before the window shows, so that it shows as early as it would without controllers.
  ControllersOpen();
  int width, height;
  StartSize(settings.scale, width, height);
  SDL_Rect desktop{0, 0, width, height};
  SDL_GetDisplayBounds(0, &desktop);
  windowed = {desktop.x + (desktop.w - width) / 2, desktop.y + (desktop.h - height) / 2, width,
              height};
  // Full screen from the start is asked for at creation, so the window is never seen small
  // first; Alt+Enter then gives the window its first size.
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE |
                                (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                                (wayland ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
  if (!window) {
    error = SDL_GetError();
    SDL_Quit();
    return false;
  }
  scalerKind = settings.sharp ? ScalerKind::kSharp : ScalerKind::kNearest;
#ifdef VELUNOR_WITH_X11
  if (X11Attach(window)) {
    ownFocusFirst = !X11WindowManagerRunning();
    presenter = MakeSharedMemoryPresenter(window, scalerKind).release();
  }
#endif
  if (wayland) presenter = MakeRendererPresenter(window, scalerKind).release();
  if (!presenter) presenter = MakeSurfacePresenter(window, scalerKind).release();
  SDL_SetWindowMinimumSize(window, 320, 240);
  SetIcon();
  fullscreen = settings.fullscreen;
  if (fullscreen) FitWithoutWindowManager();
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return true;
}

// Called once, as the program ends: the window and SDL are left to the end of the process,
// whose closed connection takes them off the display. SDL's own teardown could destroy the
// window while a wake-up message that SDL sent to it over its second connection (for an event
// that came during a wait, such as the close request itself) is still on its way; the display
// then answers with an error that Xlib turns into exit code 1.
void WindowClose() {
  window = nullptr;
}

void WindowOnDisplayLost(void (*hook)()) {
#ifdef VELUNOR_WITH_X11
  X11OnDisplayLost(hook);
#else
  (void)hook;
#endif
}

void WindowSetTitle(const char* title) {
  EventsMayBeUnread();
  if (window) SDL_SetWindowTitle(window, title);
}

bool WindowPollEvent(WindowEvent& event) {
  ServiceTestController();
  if (NextControllerEvent(event)) return true;
  SDL_Event e;
  EventsMayBeUnread();
  while (SDL_PollEvent(&e)) {
    event = WindowEvent{};
    if (TranslateControllerEvent(e, event)) return true;
    switch (e.type) {
      case SDL_QUIT:
        event.kind = WindowEvent::kQuit;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED) {
          event.kind = WindowEvent::kRedraw;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          hadFocus = !ownFocusFirst;
          ownFocusFirst = false;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && hadFocus) {
          hadFocus = false;
          event.kind = WindowEvent::kFocusLost;
          return true;
        }
        break;
      case SDL_KEYDOWN:
        hadFocus = true;
        // The repeat is ours, in program time; the text the desktop's repeat brings is not
        // new text.
        if (e.key.repeat) {
          if (TranslateKeyDown(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod, event) &&
              event.givesText) {
            event.kind = WindowEvent::kKeyRepeat;
            return true;
          }
          break;
        }
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
          ShowFullscreen(!fullscreen);
          event.kind = WindowEvent::kRedraw;
          return true;
        }
        // The screenshot key: with Ctrl, F12 means nothing to the game.
        if (e.key.keysym.scancode == SDL_SCANCODE_F12 && (e.key.keysym.mod & KMOD_CTRL)) {
          event.kind = WindowEvent::kScreenshot;
          return true;
        }
        if (e.key.keysym.scancode == SDL_SCANCODE_PAUSE) {
          event.kind = WindowEvent::kPause;
          return true;
        }
        if (TranslateKeyDown(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod, event)) {
          event.kind = WindowEvent::kKeyDown;
          event.keyId = e.key.keysym.scancode;
          return true;
        }
        break;
      case SDL_KEYUP:
        event.kind = WindowEvent::kKeyUp;
        event.keyId = e.key.keysym.scancode;
        return true;
      case SDL_TEXTINPUT:
        event.kind = WindowEvent::kText;
        event.text = e.text.text;
        return true;
      default:
        break;
    }
  }
#ifdef VELUNOR_WITH_X11
  X11EventsAllRead();
#endif
  return false;
}

bool WindowWaitEvent(int64_t microseconds) {
  if (microseconds <= 0) return true;
  if (TestControllerHooked()) microseconds = std::min<int64_t>(microseconds, 5000);
#ifdef VELUNOR_WITH_X11
  // SDL's own wait asks the window system for events two times over before it sleeps and
  // looks for new controllers as well, a dozen system calls a wake-up. On X, with no
  // controller to watch, a sleep is one poll of the connection; the events are fetched after
  // it only when it brought any.
  if (X11Attached() && SDL_NumJoysticks() == 0) {
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    return X11Wait(microseconds);
  }
#endif
  SDL_WaitEventTimeout(nullptr, static_cast<int>((microseconds + 999) / 1000));
  return true;
}

void WindowPresent(const WindowFrame& frame) {
  EventsMayBeUnread();
  if (presenter->Present(frame)) return;
  delete presenter;
  presenter = MakeSurfacePresenter(window, scalerKind).release();
  presenter->Present(frame);
}

int WindowRefreshRate() {
  SDL_DisplayMode mode;
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

// A controller plugged in is seen only when SDL is asked for events.
int WindowLongestWait() {
  return 250;
}
