// SDL 2.26's Wayland driver has no plain window surface: there a renderer shows our pixels,
// drawn at the output's own pixel size (twice the window's size on an output of scale 2, so the
// picture stays as sharp as on any other), and only the parts that changed are uploaded. It
// costs what a renderer costs (the graphics driver's memory and threads), on Wayland alone.
#include <vector>

#include "platform/window/presenter.h"

namespace {
class RendererPresenter final : public Presenter {
 public:
  RendererPresenter(SDL_Renderer* renderer, ScalerKind kind)
      : Presenter(kind), renderer_(renderer) {}
  ~RendererPresenter() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  bool Present(const WindowFrame& frame) override;

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;  // what the texture holds
};

bool RendererPresenter::Present(const WindowFrame& frame) {
  int width, height;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
    return true;
  const bool fresh = !texture_ || width != width_ || height != height_;
  if (fresh) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) return false;
    width_ = width, height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
  }
  if (!Paint(frame, {16, 8, 0, 0}, {pixels_.data(), width, height, width}, fresh)) return true;
  for (const PaintedRect& part : painted()) {
    const SDL_Rect rect{part.x, part.y, part.width, part.height};
    SDL_UpdateTexture(texture_, &rect, &pixels_[static_cast<size_t>(part.y) * width + part.x],
                      width * 4);
  }
  // What the renderer showed before is gone after every present: the whole texture goes again.
  if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return true;
  SDL_RenderPresent(renderer_);
  Shown();
  return true;
}
}  // namespace

std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Window* window, ScalerKind kind) {
  // No vsync: a present never waits for the compositor, which stops asking for frames of a
  // window it does not show.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  return std::make_unique<RendererPresenter>(renderer, kind);
}
