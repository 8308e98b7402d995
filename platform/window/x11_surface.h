// The window's pixels in memory shared with the X server. SDL's own window surface waits for
// the server to answer after every frame, a round trip that costs more than drawing a frame
// that only changed a few colours; these frames are sent and not waited for. A frame drawn
// while the server still reads the last one can only show the newer pixels early: its own
// parts are sent after it, so the window always ends up with the newest picture.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>

#include "platform/window/frame_painter.h"

// Nothing is given back at the end: the process's end detaches the memory, whose segment is
// marked to go once the server lets go of it too, and the display may be gone by then.
class X11Surface {
 public:
  // False when the server cannot share memory with this process (a remote display, another
  // machine's) or the window's pixels are not one byte a component in 32 bits; the window then
  // keeps to SDL's surface.
  bool Open(Display* display, ::Window window);
  bool open() const { return display_ != nullptr; }
  // The pixels for a window of width x height, made anew (fresh) when the size changed; null
  // when the memory cannot be had, and the surface is then closed for good.
  uint32_t* Pixels(int width, int height, int& pitch, bool& fresh);
  // Where each component lies in a pixel, for the palette lookup.
  uint32_t red() const { return static_cast<uint32_t>(visual_->red_mask); }
  uint32_t green() const { return static_cast<uint32_t>(visual_->green_mask); }
  uint32_t blue() const { return static_cast<uint32_t>(visual_->blue_mask); }
  // Sends the parts to the window, without waiting for the server.
  void Send(const PaintedRect* parts, int count);

 private:
  bool Make(int width, int height);
  void Release();

  Display* display_ = nullptr;
  ::Window window_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  int opcode_ = 0;  // the extension's requests
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
};
