// The window as a canvas in a web page. The page (platform/web/page.js) gives the program
// Module.velunorCanvas: it turns the page's key events into keystrokes, shows the frames and
// wakes the program's sleep when a key comes. Sleeping gives the tab's time back to the
// browser: the program is unwound (ASYNCIFY) until a timer or a key resumes it.
#include <emscripten.h>

#include <iterator>
#include <vector>

#include "platform/window/frame_painter.h"
#include "platform/window/window_system.h"

namespace {
std::vector<uint32_t> shownRgba;

// What the page reports (page.js, kKind), in the window's events.
constexpr WindowEvent::Kind kPageEvents[] = {
    WindowEvent::kNone,  WindowEvent::kKeyDown,   WindowEvent::kKeyUp, WindowEvent::kText,
    WindowEvent::kPause, WindowEvent::kFocusLost, WindowEvent::kRedraw};

// fields: key id, character, scan code, gives text; text: UTF-8 of a text event.
EM_JS(int, CanvasNextEvent, (int* fields, char* text, int textSize), {
  const e = Module.velunorCanvas.nextEvent();
  if (!e) return 0;
  HEAP32[fields >> 2] = e.keyId | 0;
  HEAP32[(fields >> 2) + 1] = e.character | 0;
  HEAP32[(fields >> 2) + 2] = e.scan | 0;
  HEAP32[(fields >> 2) + 3] = e.givesText ? 1 : 0;
  stringToUTF8(e.text || "", text, textSize);
  return e.kind;
});

EM_JS(int, CanvasOpen, (), { return Module.velunorCanvas ? Module.velunorCanvas.open() : 0; });

// While the page itself calls into the program (saving as the tab is left) nothing may sleep.
EM_JS(int, CanvasMaySleep, (), { return Module.velunorCanvas.busy ? 0 : 1; });

EM_ASYNC_JS(void, CanvasSleep, (int milliseconds),
            { await Module.velunorCanvas.sleep(milliseconds); });

// The width x height picture in the heap, and the parts of it that changed: count rectangles
// of x, y, width, height.
EM_JS(void, CanvasShow,
      (const uint32_t* pixels, int width, int height, const int* parts, int count), {
        Module.velunorCanvas.show(HEAPU8.buffer, pixels, width, height,
                                  HEAP32.subarray(parts >> 2, (parts >> 2) + 4 * count));
      });
}  // namespace

bool WindowOpen(const char*, const WindowSettings&, std::string& error) {
  if (CanvasOpen()) return true;
  error = "the page has no canvas";
  return false;
}

void WindowClose() {}

// A page does not lose its canvas while it runs.
void WindowOnDisplayLost(void (*)()) {}

// The page shows the title's news (a pause, the end) on the page too: a full screen hides the
// tab's title.
EM_JS(void, WindowSetTitleJs, (const char* title), {
  if (Module.velunorCanvas && Module.velunorCanvas.title)
    Module.velunorCanvas.title(UTF8ToString(title));
  else
    document.title = UTF8ToString(title);
});

void WindowSetTitle(const char* title) {
  WindowSetTitleJs(title);
}

bool WindowPollEvent(WindowEvent& event) {
  int fields[4];
  char text[16];
  const int kind = CanvasNextEvent(fields, text, sizeof text);
  if (kind <= 0 || kind >= static_cast<int>(std::size(kPageEvents))) return false;
  event = WindowEvent{};
  event.kind = kPageEvents[kind];
  event.keyId = fields[0];
  event.character = static_cast<uint8_t>(fields[1]);
  event.scan = static_cast<uint8_t>(fields[2]);
  event.givesText = fields[3] != 0;
  if (event.kind == WindowEvent::kText) event.text = text;
  return true;
}

bool WindowWaitEvent(int64_t microseconds) {
  if (microseconds > 0 && CanvasMaySleep())
    CanvasSleep(static_cast<int>((microseconds + 999) / 1000));
  return true;
}

namespace {
// The same painter as the window's presenters: it finds what changed and draws just that.
FramePainter painter;
std::vector<PaintedRect> painted;
std::vector<uint32_t> scaled;

EM_JS(void, CanvasArea, (int* size), {
  const area = Module.velunorCanvas.area();
  HEAP32[size >> 2] = area[0];
  HEAP32[(size >> 2) + 1] = area[1];
});

// ImageData bytes: red, green, blue, alpha (little-endian).
void ImageColours(const uint8_t rgb[768], uint32_t lut[256]) {
  for (int i = 0; i < 256; ++i)
    lut[i] =
        0xFF000000u | uint32_t{rgb[3 * i + 2]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i];
}
}  // namespace

// The picture is enlarged here, as the window's sharp scaler does it, to the 4:3 area the
// page has for it in screen pixels: the browser then shows the canvas one to one and blends
// nothing, which costs it far less than enlarging a small canvas. Only the rectangles the
// painter drew are sent, not the rows and columns between them.
void WindowPresent(const WindowFrame& frame) {
  const int width = frame.width, height = frame.height;
  int area[2];
  CanvasArea(area);
  const bool resized =
      !painter.scaler().Configured(ScalerKind::kSharp, width, height, area[0], area[1]);
  if (resized) scaled.assign(static_cast<size_t>(area[0]) * area[1], 0xFF000000u);
  uint32_t lut[256];
  ImageColours(frame.rgb, lut);
  const ScaleTarget target{scaled.data(), area[0], area[1], area[0]};
  if (!painter.Paint(ScalerKind::kSharp, frame.pixels, width, height, frame.firstDrawn,
                     frame.lastDrawn, frame.rgb, lut, 0xFF000000u, target, frame.whole, painted))
    return;
  static_assert(sizeof(PaintedRect) == 4 * sizeof(int));
  if (!painted.empty())
    CanvasShow(scaled.data(), area[0], area[1], &painted[0].x, static_cast<int>(painted.size()));
}

// For the page's tests: the picture shown last at the program's own size, as RGBA, after its
// width and height.
extern "C" const uint32_t* VelunorShownPicture() {
  const FrameRows& shown = painter.rows();
  const size_t size = static_cast<size_t>(shown.width()) * shown.height();
  shownRgba.assign(2 + size, 0);
  shownRgba[0] = shown.width(), shownRgba[1] = shown.height();
  uint32_t lut[256];
  ImageColours(shown.rgb(), lut);
  for (size_t i = 0; i < size; ++i) shownRgba[2 + i] = lut[shown.pixels()[i]];
  return shownRgba.data();
}

// The page may show a picture of its own through the same enlargement (its tests do).
extern "C" void VelunorPresentPicture(const uint8_t* pixels, int width, int height,
                                      const uint8_t* rgb) {
  WindowPresent(WindowFrame{pixels, width, height, rgb, 0, height - 1, true});
}

int WindowRefreshRate() {
  return 60;
}

// The page ends a sleep itself when a key comes; nothing else needs looking after.
int WindowLongestWait() {
  return 10000;
}
