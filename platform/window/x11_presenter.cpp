// The window's pixels in memory shared with the X server. SDL's own window surface waits for
// the server to answer after every frame, a round trip that costs more than drawing a frame
// that only changed a few colours; these frames are sent and not waited for. A frame drawn
// while the server still reads the last one can only show the newer pixels early: its own
// parts are sent after it, so the window always ends up with the newest picture.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>

#include "platform/window/presenter.h"
#include "platform/window/x11_window.h"

namespace {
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

int attachOpcode = 0;
bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent* error) {
  if (error->request_code == attachOpcode) attachFailed = true;
  return 0;
}

bool WholeByte(unsigned long mask) {
  return mask && std::countr_zero(mask) % 8 == 0 && mask >> std::countr_zero(mask) == 0xFF;
}

bool X11Surface::Open(Display* display, ::Window window) {
  int event = 0, error = 0;
  XWindowAttributes attributes;
  if (!XQueryExtension(display, "MIT-SHM", &opcode_, &event, &error) ||
      !XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &attributes))
    return false;
  const Visual* visual = attributes.visual;
  // SDL picks a DirectColor visual where there is one, with ramps that leave the colours as
  // they are: its pixels are then those of TrueColor.
  if ((visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      !WholeByte(visual->red_mask) || !WholeByte(visual->green_mask) ||
      !WholeByte(visual->blue_mask) ||
      XImageByteOrder(display) !=
          (std::endian::native == std::endian::little ? LSBFirst : MSBFirst))
    return false;
  display_ = display;
  window_ = window;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  gc_ = XCreateGC(display, window, 0, nullptr);
  return true;
}

bool X11Surface::Make(int width, int height) {
  Release();
  XImage* image =
      XShmCreateImage(display_, visual_, depth_, ZPixmap, nullptr, &segment_, width, height);
  if (!image) return false;
  bool attached = false;
  segment_.shmid =
      image->bits_per_pixel == 32
          ? shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600)
          : -1;
  segment_.shmaddr = reinterpret_cast<char*>(-1);
  if (segment_.shmid >= 0) {
    segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    // The server may live where this memory cannot reach it; it says so only as an error.
    if (segment_.shmaddr != reinterpret_cast<char*>(-1)) {
      XSync(display_, False);
      attachOpcode = opcode_;
      attachFailed = false;
      auto* previous = XSetErrorHandler(NoteAttachError);
      XShmAttach(display_, &segment_);
      XSync(display_, False);
      XSetErrorHandler(previous);
      attached = !attachFailed;
    }
    // Marked to go now, the memory goes with the last process that holds it, however this one
    // ends.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
  }
  if (!attached) {
    if (segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
    XDestroyImage(image);
    return false;
  }
  image->data = segment_.shmaddr;
  image_ = image;
  return true;
}

void X11Surface::Release() {
  if (!image_) return;
  XShmDetach(display_, &segment_);
  image_->data = nullptr;  // the segment's, not the image's to free
  XDestroyImage(image_);
  image_ = nullptr;
  shmdt(segment_.shmaddr);
}

uint32_t* X11Surface::Pixels(int width, int height, int& pitch, bool& fresh) {
  fresh = !image_ || image_->width != width || image_->height != height;
  if (fresh && !Make(width, height)) {
    if (gc_) XFreeGC(display_, gc_);
    gc_ = nullptr;
    display_ = nullptr;
    return nullptr;
  }
  pitch = image_->bytes_per_line / 4;
  return reinterpret_cast<uint32_t*>(image_->data);
}

void X11Surface::Send(const PaintedRect* parts, int count) {
  for (int i = 0; i < count; ++i)
    XShmPutImage(display_, window_, gc_, image_, parts[i].x, parts[i].y, parts[i].x, parts[i].y,
                 static_cast<unsigned>(parts[i].width), static_cast<unsigned>(parts[i].height),
                 False);
  XFlush(display_);
}

class SharedMemoryPresenter final : public Presenter {
 public:
  SharedMemoryPresenter(SDL_Window* window, ScalerKind kind) : Presenter(kind), window_(window) {}
  X11Surface& surface() { return surface_; }
  bool Present(const WindowFrame& frame) override;

 private:
  SDL_Window* window_;
  X11Surface surface_;
};

// False when the shared pixels cannot be had: SDL's surface takes over from then on.
bool SharedMemoryPresenter::Present(const WindowFrame& frame) {
  int width, height, pitch;
  bool fresh;
  SDL_GetWindowSize(window_, &width, &height);
  uint32_t* into = surface_.Pixels(width, height, pitch, fresh);
  if (!into) return false;
  const PixelLayout layout{std::countr_zero(surface_.red()), std::countr_zero(surface_.green()),
                           std::countr_zero(surface_.blue()), 0};
  if (!Paint(frame, layout, {into, width, height, pitch}, fresh)) return true;
  surface_.Send(painted().data(), static_cast<int>(painted().size()));
  Shown();
  X11EventsAllRead();
  return true;
}
}  // namespace

std::unique_ptr<Presenter> MakeSharedMemoryPresenter(SDL_Window* window, ScalerKind kind) {
  auto presenter = std::make_unique<SharedMemoryPresenter>(window, kind);
  if (!presenter->surface().Open(X11Display(), X11Window())) return nullptr;
  return presenter;
}
