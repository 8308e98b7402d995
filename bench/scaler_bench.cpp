// What the window's pixel loops cost a frame, with each form this processor runs side by side
// (plain and SSE2: see VELUNOR_SIMD), on pictures of the game at the sizes a player uses:
//   bench_scaler [folder with welcome.png, game_play.png, hall_of_fame.png]
// (default: the tests' reference pictures). A fade's frame recolours every register, so the
// whole picture is compared and drawn again; the Hall of Fame's frame recolours the ten
// registers of its places, whose rows are looked through for them; a key's frame moves a
// stone, a few pixels.
// The forms take turns round by round, and each figure is the median round.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/reference_picture.h"
#include "platform/window/frame_painter.h"
#include "platform/window/vector_loops.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
  const char* label;
  int width, height;
  ScalerKind kind;
};

// One kind of frame: what changes between two frames, and how many of them a round paints.
enum class Frame { kFade, kPulse, kKey };

constexpr VectorLoops kForms[] = {VectorLoops::kPlain, VectorLoops::kSse2};

// Milliseconds a frame of the given kind costs the painter with each form, median of the
// rounds; a form the processor lacks gives -1.
std::vector<double> Measure(const Picture& picture, const Size& size, Frame frame) {
  std::vector<uint32_t> surface(static_cast<size_t>(size.width) * size.height);
  const ScaleTarget target{surface.data(), size.width, size.height, size.width};
  std::vector<uint8_t> pixels = picture.pixels;
  uint8_t rgb[768];
  std::memcpy(rgb, picture.rgb, sizeof rgb);
  uint32_t lut[256];
  std::vector<PaintedRect> painted;
  const int perRound = frame == Frame::kKey ? 40 : frame == Frame::kPulse ? 10 : 4;
  const int rounds = size.width >= 3000 ? 9 : 15;
  std::vector<std::vector<double>> times(std::size(kForms));
  FramePainter painter;
  int count = 0;
  // One frame: the change, the colours in the surface's form (as the window makes them), the
  // painting.
  auto paint = [&] {
    ++count;
    int firstDrawn = 200, lastDrawn = -1;
    if (frame == Frame::kFade) {
      for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>(picture.rgb[i] ^ (count & 1));
    } else if (frame == Frame::kPulse) {
      for (int i = 3 * 30; i < 3 * 40; i += 3) rgb[i + 1] = static_cast<uint8_t>(count * 4 + i);
    } else {
      // A stone of 8 x 8 pixels one step left or right, in the middle of the field.
      const int x = 150 + (count & 1) * 8, y = 96;
      for (int row = y; row < y + 8; ++row) {
        std::memcpy(&pixels[row * 320 + 142], &picture.pixels[row * 320 + 142], 32);
        std::memset(&pixels[row * 320 + x], 14, 8);
      }
      firstDrawn = y, lastDrawn = y + 7;
    }
    for (int i = 0; i < 256; ++i)
      lut[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    painter.Paint(size.kind, pixels.data(), 320, 200, firstDrawn, lastDrawn, rgb, lut, 0, target,
                  false, painted);
  };
  paint();  // the first frame is drawn whole
  for (int round = 0; round < rounds; ++round)
    for (size_t form = 0; form < std::size(kForms); ++form) {
      if (!UseVectorLoops(kForms[form])) continue;
      paint();  // warm
      const auto start = Clock::now();
      for (int i = 0; i < perRound; ++i) paint();
      times[form].push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count() / perRound);
    }
  std::vector<double> medians;
  for (std::vector<double>& form : times) {
    std::sort(form.begin(), form.end());
    medians.push_back(form.empty() ? -1 : form[form.size() / 2]);
  }
  return medians;
}

std::string Figures(const std::vector<double>& ms, const char* unit, double scale) {
  std::string text;
  char figure[32];
  for (size_t form = 0; form < ms.size(); ++form) {
    if (ms[form] < 0)
      std::snprintf(figure, sizeof figure, "%s%s -", form ? "  " : "",
                    VectorLoopsName(kForms[form]));
    else
      std::snprintf(figure, sizeof figure, "%s%s %.*f", form ? "  " : "",
                    VectorLoopsName(kForms[form]), scale > 1 ? 1 : 2, ms[form] * scale);
    text += figure;
  }
  return text + " " + unit;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : VELUNOR_REFERENCES_DIR;
  const VectorLoops widest = ActiveVectorLoops();
  std::vector<Picture> pictures;
  for (const char* name : {"welcome", "game_play", "hall_of_fame"}) {
    Picture picture;
    picture.name = name;
    if (!ReadPicture(folder + "/" + name + ".png", picture)) {
      std::fprintf(stderr, "bench_scaler: no 320 x 200 picture %s/%s.png\n", folder.c_str(), name);
      return 1;
    }
    pictures.push_back(std::move(picture));
  }
  const Size sizes[] = {
      {"640 x 480", 640, 480, ScalerKind::kSharp},
      {"1280 x 960", 1280, 960, ScalerKind::kSharp},
      {"1920 x 1080 sharp", 1920, 1080, ScalerKind::kSharp},
      {"1920 x 1080 nearest", 1920, 1080, ScalerKind::kNearest},
      {"3840 x 2160 sharp", 3840, 2160, ScalerKind::kSharp},
  };
  std::printf(
      "window's pixel loops, a frame's painting (median), by form of the loops\n"
      "  (a part of the frame's time: goal <= 4.2 ms for the whole frame at 3840 x 2160)\n");
  for (const Size& size : sizes) {
    for (const Picture& picture : pictures) {
      char label[100];
      std::snprintf(label, sizeof label, "  %s, %s, a fade's frame", size.label,
                    picture.name.c_str());
      std::printf("%-52s %s\n", label,
                  Figures(Measure(picture, size, Frame::kFade), "ms", 1).c_str());
    }
    char label[100];
    std::snprintf(label, sizeof label, "  %s, hall_of_fame, a pulse's frame", size.label);
    std::printf("%-52s %s\n", label,
                Figures(Measure(pictures[2], size, Frame::kPulse), "us", 1000).c_str());
    std::snprintf(label, sizeof label, "  %s, game_play, a key's frame", size.label);
    std::printf("%-52s %s\n", label,
                Figures(Measure(pictures[1], size, Frame::kKey), "us", 1000).c_str());
  }
  UseVectorLoops(widest);
  return 0;
}
