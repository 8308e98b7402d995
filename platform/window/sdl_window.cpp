// The window on the plain SDL2 window surface, on X on memory shared with the server
// (x11_surface.h) where it can. The accelerated renderer would cost about 100 MB and 30 threads
// before the first frame; the surface with our own palette lookup and scaling costs a few MB,
// one thread and about a millisecond a frame.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <vector>

#include "platform/window/frame_painter.h"
#include "platform/window/sdl_controller.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/window_system.h"
#include "platform/window/x11_surface.h"

// The icon is cut from the title picture at build time and linked into the program alone; other
// users of the window (tests, benchmarks) do without it.
extern const unsigned char kWindowIconRgba[] __attribute__((weak));
extern const int kWindowIconSize __attribute__((weak));

namespace {
SDL_Window* window = nullptr;
bool fullscreen = false;
Display* xDisplay = nullptr;  // the X connection and window, when the window is on X
::Window xWindow = 0;
SDL_Rect windowed{0, 0, 640, 480};  // the window's place and size out of full screen
ScalerKind scalerKind = ScalerKind::kSharp;

// The present path: the weights for the surface's size, the rows of the picture shown last,
// and for a surface that is not 8 bits a component in 32 bits the picture in that form first.
// On X the pixels go through memory shared with the server where it can.
FramePainter painter;
bool wholeNext = true;  // the surface may not show the last picture any more
X11Surface shared;
SDL_PixelFormat* sharedFormat = nullptr;
SDL_Surface* lastSurface = nullptr;
SDL_PixelFormat* argb = nullptr;
std::vector<uint32_t> converted;
std::vector<PaintedRect> painted;
std::vector<SDL_Rect> rects;

void (*displayLost)() = nullptr;

// Only a window that had the focus pauses when it loses it: one that the player gave the focus
// or pressed a key in. On an X display without a window manager SDL gives a new window the
// focus itself; a manager that starts later takes it away again, and so may one that keeps new
// windows from taking the focus. That first focus was never the player's.
bool hadFocus = false;
bool ownFocusFirst = false;

// True while every event the X server sent is in SDL's or Xlib's queue and every request has
// been sent: a wait then needs no system calls before its poll of the connection. Only a flush
// that reads the connection empty (Xlib's, and SDL's pump that found nothing) makes it so;
// whatever else goes to the server may leave a request unsent or an event read by a wait for a
// reply into xcb's own queue, where a poll of the connection would not see it.
bool eventsAllRead = false;

// Xlib calls this when the connection to the display breaks (the X server ended) and ends
// the process with exit code 1 once it returns; the hook ends the program first, its own way.
int OnDisplayLost(Display* display) {
  std::fprintf(stderr, "velunor: the display %s went away\n", DisplayString(display));
  if (auto hook = displayLost) {
    displayLost = nullptr;
    hook();
  }
  return 0;
}

// The display the environment names, for the message when it cannot be reached.
const char* NamedDisplay() {
  if (const char* wayland = SDL_getenv("WAYLAND_DISPLAY"); wayland && *wayland) return wayland;
  const char* x = SDL_getenv("DISPLAY");
  return x && *x ? x : nullptr;
}

// Whether a window manager runs on the X display: it announces itself on the root window.
bool WindowManagerRunning(Display* display) {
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

// Without a window manager nobody acts on the full-screen request: SDL takes the display's size
// as given while the window keeps its own, and the picture shows cropped to its top-left part.
// The window then takes that size itself, and going back, SDL is told the size it has again.
void FitWithoutWindowManager() {
  if (!xDisplay || WindowManagerRunning(xDisplay)) return;
  SDL_Rect place = windowed;
  if (fullscreen) {
    const int index = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &place) != 0) return;
  }
  XMoveResizeWindow(xDisplay, xWindow, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  if (fullscreen) XRaiseWindow(xDisplay, xWindow);
  XFlush(xDisplay);
  if (!fullscreen) SDL_SetWindowSize(window, windowed.w, windowed.h);
}

void ShowFullscreen(bool on) {
  if (on && !fullscreen) {
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  }
  wholeNext = true;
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
  if (!kWindowIconRgba || !&kWindowIconSize) return;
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
  window = SDL_CreateWindow(
      title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window) {
    error = SDL_GetError();
    SDL_Quit();
    return false;
  }
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    XSetIOErrorHandler(OnDisplayLost);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
      xDisplay = info.info.x11.display;
      xWindow = info.info.x11.window;
      ownFocusFirst = !WindowManagerRunning(xDisplay);
      if (shared.Open(xDisplay, xWindow))
        sharedFormat = SDL_AllocFormat(
            SDL_MasksToPixelFormatEnum(32, shared.red(), shared.green(), shared.blue(), 0));
    }
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  SetIcon();
  fullscreen = settings.fullscreen;
  if (fullscreen) FitWithoutWindowManager();
  scalerKind = settings.sharp ? ScalerKind::kSharp : ScalerKind::kNearest;
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return true;
}

// Called once, as the program ends: the window and SDL are left to the end of the process,
// whose closed connection takes them off the display. SDL's own teardown could destroy the
// window while a wake-up message that SDL sent to it over its second connection (for an event
// that came during a wait, such as the close request itself) is still on its way; the display
// then answers with an error that Xlib turns into exit code 1.
void WindowOnDisplayLost(void (*hook)()) {
  displayLost = hook;
}

void WindowClose() {
  window = nullptr;
}

void WindowSetTitle(const char* title) {
  eventsAllRead = false;
  if (window) SDL_SetWindowTitle(window, title);
}

bool WindowPollEvent(WindowEvent& event) {
  ServiceTestController();
  if (NextControllerEvent(event)) return true;
  SDL_Event e;
  eventsAllRead = false;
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
          wholeNext = true;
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
  eventsAllRead = true;
  return false;
}

bool WindowWaitEvent(int64_t microseconds) {
  if (microseconds <= 0) return true;
  // SDL's own wait asks the window system for events two times over before it sleeps and
  // looks for new controllers as well, a dozen system calls a wake-up. On X, with no
  // controller to watch, a sleep is one poll of the connection; the events are fetched after
  // it only when it brought any.
  if (!xDisplay || SDL_NumJoysticks() > 0) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>((microseconds + 999) / 1000));
    return true;
  }
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  if (XEventsQueued(xDisplay, eventsAllRead ? QueuedAlready : QueuedAfterFlush) > 0) return true;
  eventsAllRead = true;
  // To the microsecond: a frame woken a millisecond late is shown a millisecond late.
  pollfd connection{ConnectionNumber(xDisplay), POLLIN, 0};
  const timespec timeout{static_cast<time_t>(microseconds / 1000000),
                         static_cast<long>(microseconds % 1000000 * 1000)};
  return ppoll(&connection, 1, &timeout, nullptr) != 0;
}

namespace {
// Blending works byte by byte, so a surface whose colours are whole bytes of 32 bits is drawn
// directly; any other (a 16-bit display) gets the rows drawn in 32 bits and converted.
bool BytesPerComponent(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
         format->Bloss == 0 && format->Rshift % 8 == 0 && format->Gshift % 8 == 0 &&
         format->Bshift % 8 == 0;
}

// What WindowPresent was given.
struct Picture {
  const uint8_t* pixels;
  int width, height;
  const uint8_t* rgb;
  int firstDrawn, lastDrawn;
};

// Draws what changed into target through the colours in format's form; false when nothing did.
bool Paint(const SDL_PixelFormat* format, const ScaleTarget& target, const Picture& picture,
           bool whole) {
  // The formats drawn into keep whole bytes (BytesPerComponent): SDL_MapRGB's work, without
  // its call for each of the colours every frame.
  const uint8_t* rgb = picture.rgb;
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i)
    lut[i] = uint32_t{rgb[3 * i]} << format->Rshift | uint32_t{rgb[3 * i + 1]} << format->Gshift |
             uint32_t{rgb[3 * i + 2]} << format->Bshift | format->Amask;
  return painter.Paint(scalerKind, picture.pixels, picture.width, picture.height,
                       picture.firstDrawn, picture.lastDrawn, rgb, lut, format->Amask, target,
                       whole, painted);
}

// False when the shared pixels cannot be had: SDL's surface takes over from then on.
bool PresentShared(const Picture& picture, bool whole) {
  int windowWidth, windowHeight, pitch;
  bool fresh;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  uint32_t* into = shared.Pixels(windowWidth, windowHeight, pitch, fresh);
  if (!into) return false;
  if (!Paint(sharedFormat, {into, windowWidth, windowHeight, pitch}, picture,
             whole || wholeNext || fresh))
    return true;
  wholeNext = false;
  shared.Send(painted.data(), static_cast<int>(painted.size()));
  eventsAllRead = true;
  return true;
}
}  // namespace

void WindowPresent(const uint8_t* pixels, int width, int height, const uint8_t rgb[768], bool whole,
                   int firstDrawn, int lastDrawn) {
  const Picture picture{pixels, width, height, rgb, firstDrawn, lastDrawn};
  eventsAllRead = false;
  if (shared.open() && sharedFormat) {
    if (PresentShared(picture, whole)) return;
    wholeNext = true;
  }
  // A picture not drawn leaves the window behind the painter's record of what it shows.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    wholeNext = true;
    return;
  }
  whole = whole || wholeNext || surface != lastSurface;
  const bool direct = BytesPerComponent(surface->format);
  if (!direct && !argb) argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  const SDL_PixelFormat* format = direct ? surface->format : argb;
  if (!format) {
    wholeNext = true;
    return;
  }
  ScaleTarget target{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                     surface->pitch / 4};
  if (!direct) {
    converted.resize(static_cast<size_t>(surface->w) * surface->h);
    target = {converted.data(), surface->w, surface->h, surface->w};
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const bool drawn = Paint(format, target, picture, whole);
  rects.clear();
  for (const PaintedRect& r : painted) rects.push_back({r.x, r.y, r.width, r.height});
  if (!direct)
    for (const SDL_Rect& rect : rects)
      SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888,
                        converted.data() + static_cast<size_t>(rect.y) * surface->w + rect.x,
                        surface->w * 4, surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) +
                            static_cast<size_t>(rect.y) * surface->pitch +
                            rect.x * surface->format->BytesPerPixel,
                        surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!drawn) return;
  wholeNext = false;
  lastSurface = surface;
  SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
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
