// The floor under the window's figure for the Hall of Fame's pulse in full screen: what a program
// costs, and what its X server costs, when the program's frames are ready-made and it only
// copies each one's parts into memory shared with the server and sends them.
//   bench_x11_floor [frames a second]       (default 52.5, the window's rate in that scene)
// It paints the tests' reference Hall of Fame through the window's painter over the whole
// display (DISPLAY), keeps the parts of two frames of the pulse (the ten places' registers
// recoloured), prints "PARTS PIXELS" of a frame, and then, frame by frame until it is stopped,
// copies the next of the two into the shared memory and sends its parts as the window does.
// bench/bench.sh measures both processes meanwhile.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/reference_picture.h"
#include "platform/window/frame_painter.h"

namespace {

int Fail(const char* why) {
  std::fprintf(stderr, "bench_x11_floor: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const double rate = argc > 1 ? std::atof(argv[1]) : 52.5;
  Picture picture;
  if (rate <= 0) return Fail("the rate must be a positive number of frames a second");
  if (!ReadPicture(VELUNOR_REFERENCES_DIR "/hall_of_fame.png", picture))
    return Fail("no 320 x 200 picture " VELUNOR_REFERENCES_DIR "/hall_of_fame.png");
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Fail("no display");
  if (!XShmQueryExtension(display)) return Fail("the server shares no memory");
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);

  // Over the whole display and past the window manager, as the game's full screen is.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const ::Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, depth,
                    InputOutput, visual, CWOverrideRedirect, &attributes);
  XMapRaised(display, window);
  XSync(display, False);

  XShmSegmentInfo segment{};
  XImage* image =
      XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &segment, width, height);
  if (!image || image->bits_per_pixel != 32) return Fail("no 32-bit image for this display");
  segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (segment.shmid < 0) return Fail("no shared memory");
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  if (!XShmAttach(display, &segment)) return Fail("the server did not take the memory");
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  const GC gc = XCreateGC(display, window, 0, nullptr);

  uint32_t lut[256];
  auto colours = [&] {
    const int red = std::countr_zero(visual->red_mask),
              green = std::countr_zero(visual->green_mask),
              blue = std::countr_zero(visual->blue_mask);
    for (int i = 0; i < 256; ++i)
      lut[i] = uint32_t{picture.rgb[3 * i]} << red | uint32_t{picture.rgb[3 * i + 1]} << green |
               uint32_t{picture.rgb[3 * i + 2]} << blue;
  };
  const ScaleTarget target{reinterpret_cast<uint32_t*>(image->data), width, height,
                           image->bytes_per_line / 4};
  FramePainter painter;
  std::vector<PaintedRect> parts;
  colours();
  painter.Paint(ScalerKind::kSharp, picture.pixels.data(), 320, 200, 0, 199, picture.rgb, lut, 0,
                target, true, parts);
  XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
  // Two frames of the pulse, each part's rows one after the other.
  std::vector<uint32_t> frames[2];
  for (std::vector<uint32_t>& frame : frames) {
    for (int reg = 30; reg < 40; ++reg) picture.rgb[3 * reg + 1] ^= 1;
    colours();
    painter.Paint(ScalerKind::kSharp, picture.pixels.data(), 320, 200, 200, -1, picture.rgb, lut, 0,
                  target, false, parts);
    for (const PaintedRect& part : parts)
      for (int y = part.y; y < part.y + part.height; ++y) {
        const uint32_t* row = target.pixels + size_t(y) * target.pitch + part.x;
        frame.insert(frame.end(), row, row + part.width);
      }
  }
  std::printf("%zu %zu\n", parts.size(), frames[0].size());
  std::fflush(stdout);

  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1 / rate));
  auto next = std::chrono::steady_clock::now();
  for (size_t count = 0;; ++count, next += period) {
    std::this_thread::sleep_until(next);
    const uint32_t* from = frames[count % 2].data();
    for (const PaintedRect& part : parts)
      for (int y = part.y; y < part.y + part.height; ++y, from += part.width)
        std::memcpy(target.pixels + size_t(y) * target.pitch + part.x, from,
                    sizeof(uint32_t) * part.width);
    for (const PaintedRect& part : parts)
      XShmPutImage(display, window, gc, image, part.x, part.y, part.x, part.y,
                   static_cast<unsigned>(part.width), static_cast<unsigned>(part.height), False);
    XFlush(display);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
}
