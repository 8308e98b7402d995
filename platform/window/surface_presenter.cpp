// SDL's window surface with our own palette lookup and scaling: a few MB, one thread and about
// a millisecond a frame, where SDL's accelerated renderer would cost about 100 MB and 30
// threads before the first frame (the window asks for the plain surface with the hint
// SDL_HINT_FRAMEBUFFER_ACCELERATION "0").
#include <vector>

#include "platform/window/presenter.h"

namespace {
// Blending works byte by byte, so a surface whose colours are whole bytes of 32 bits is drawn
// directly; any other (a 16-bit display) gets the rows drawn in 32 bits and converted.
bool BytesPerComponent(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
         format->Bloss == 0 && format->Rshift % 8 == 0 && format->Gshift % 8 == 0 &&
         format->Bshift % 8 == 0;
}

class SurfacePresenter final : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, ScalerKind kind) : Presenter(kind), window_(window) {}
  ~SurfacePresenter() override {
    if (argb_) SDL_FreeFormat(argb_);
  }
  bool Present(const WindowFrame& frame) override;

 private:
  SDL_Window* window_;
  SDL_Surface* last_ = nullptr;  // a new surface shows nothing of the last
  SDL_PixelFormat* argb_ = nullptr;
  std::vector<uint32_t> converted_;
  std::vector<SDL_Rect> rects_;
};

bool SurfacePresenter::Present(const WindowFrame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return true;
  const bool direct = BytesPerComponent(surface->format);
  if (!direct && !argb_) argb_ = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  const SDL_PixelFormat* format = direct ? surface->format : argb_;
  if (!format) return true;
  ScaleTarget target{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                     surface->pitch / 4};
  if (!direct) {
    converted_.resize(static_cast<size_t>(surface->w) * surface->h);
    target = {converted_.data(), surface->w, surface->h, surface->w};
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const bool drawn = Paint(frame, {format->Rshift, format->Gshift, format->Bshift, format->Amask},
                           target, surface != last_);
  rects_.clear();
  for (const PaintedRect& r : painted()) rects_.push_back({r.x, r.y, r.width, r.height});
  if (drawn && !direct)
    for (const SDL_Rect& rect : rects_)
      SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888,
                        converted_.data() + static_cast<size_t>(rect.y) * surface->w + rect.x,
                        surface->w * 4, surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) +
                            static_cast<size_t>(rect.y) * surface->pitch +
                            rect.x * surface->format->BytesPerPixel,
                        surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!drawn) return true;
  last_ = surface;
  if (SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0)
    Shown();
  return true;
}
}  // namespace

std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window, ScalerKind kind) {
  return std::make_unique<SurfacePresenter>(window, kind);
}
