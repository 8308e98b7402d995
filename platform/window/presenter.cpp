#include "platform/window/presenter.h"

bool Presenter::Paint(const WindowFrame& frame, const PixelLayout& layout,
                      const ScaleTarget& target, bool whole) {
  // SDL_MapRGB's work, without its call for each of the colours every frame.
  const uint8_t* rgb = frame.rgb;
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i)
    lut[i] = uint32_t{rgb[3 * i]} << layout.red | uint32_t{rgb[3 * i + 1]} << layout.green |
             uint32_t{rgb[3 * i + 2]} << layout.blue | layout.alpha;
  // Once painted, the painter takes the picture as shown: until Shown() it may not be.
  if (!painter_.Paint(kind_, frame.pixels, frame.width, frame.height, frame.firstDrawn,
                      frame.lastDrawn, rgb, lut, layout.alpha, target,
                      whole || frame.whole || unsent_, painted_))
    return false;
  unsent_ = true;
  return true;
}
