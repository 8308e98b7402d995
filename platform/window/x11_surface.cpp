#include "platform/window/x11_surface.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>

namespace {
int attachOpcode = 0;
bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent* error) {
  if (error->request_code == attachOpcode) attachFailed = true;
  return 0;
}

bool WholeByte(unsigned long mask) {
  return mask && std::countr_zero(mask) % 8 == 0 && mask >> std::countr_zero(mask) == 0xFF;
}
}  // namespace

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
