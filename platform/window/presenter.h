// How a frame reaches the screen. The window (sdl_window.cpp) picks one presenter as it opens
// and hands it every frame; the presenter draws what the frame's record says may have changed
// through the scaler, and sends it to the display its own way. A new way of presenting is one
// more file with a class of this kind and its maker, chosen in WindowOpen.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/frame_painter.h"
#include "platform/window/window_system.h"

// Where the 8-bit components lie in a 32-bit pixel; alpha holds the bits always set.
struct PixelLayout {
  int red, green, blue;
  uint32_t alpha;
};

class Presenter {
 public:
  explicit Presenter(ScalerKind kind) : kind_(kind) {}
  virtual ~Presenter() = default;
  // Shows the frame in the window; false when this presenter cannot go on (the window then
  // takes SDL's surface).
  virtual bool Present(const WindowFrame& frame) = 0;

 protected:
  // Draws what changed into target, everything when whole or when the last picture painted
  // never reached the window; false when nothing changed. Shown() then says it reached it.
  bool Paint(const WindowFrame& frame, const PixelLayout& layout, const ScaleTarget& target,
             bool whole);
  void Shown() { unsent_ = false; }
  // The parts Paint drew, top to bottom.
  const std::vector<PaintedRect>& painted() const { return painted_; }

 private:
  ScalerKind kind_;
  FramePainter painter_;
  std::vector<PaintedRect> painted_;
  bool unsent_ = true;
};

// SDL's window surface (surface_presenter.cpp).
std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window, ScalerKind kind);
// An SDL renderer at the window's pixel size (wayland_presenter.cpp), for the wayland driver,
// which has no plain surface; null when there is none.
std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Window* window, ScalerKind kind);
#ifdef VELUNOR_WITH_X11
// The window's pixels in memory shared with the X server (x11_presenter.cpp); null where the
// server cannot share memory with this process.
std::unique_ptr<Presenter> MakeSharedMemoryPresenter(SDL_Window* window, ScalerKind kind);
#endif
