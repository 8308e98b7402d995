// The five pictures as the resource file holds them. Picture 1 is the title: the word over a
// night with a glowing horizon and tumbling stones. Pictures 2 to 5 follow the camera as it
// tilts up into the sky, faster at first and settling at the end, so shown one after the
// other they carry the title away and leave the calm, dark sky with its faint stones that
// every menu stands on.
#include "tools/resources/pictures.h"

#include <algorithm>

#include "tools/resources/pictures_art.h"

namespace picture_art {

void Canvas::Blend(int x, int y, Rgb colour, float coverage) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  Rgb& pixel = At(x, y);
  pixel = Mix(pixel, colour, std::clamp(coverage, 0.0f, 1.0f));
}

uint32_t Random::Next() {
  // xorshift32: small, fast and the same on every machine.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

float Random::Unit() {
  return float(Next() >> 8) / float(1u << 24);
}

Moment MomentOfPicture(int number) {
  const float t = (number - 1) / 4.0f;
  constexpr float kFullRise = 250;
  return {t, kFullRise * t * t * (3 - 2 * t)};
}

}  // namespace picture_art

namespace {

using namespace picture_art;

Canvas PaintPicture(int number) {
  const Moment moment = MomentOfPicture(number);
  Canvas canvas;
  PaintSky(canvas, moment);
  PaintFloor(canvas, moment);
  PaintFaintStones(canvas, moment);
  PaintStars(canvas, moment);
  PaintFallingStones(canvas, moment);
  PaintWord(canvas, moment);
  return canvas;
}

void PutWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(uint8_t(value & 0xff));
  out.push_back(uint8_t(value >> 8));
}

}  // namespace

std::vector<uint8_t> BuildPictureRecords() {
  const PaletteTable palette = SharedPalette();
  std::vector<uint8_t> records;
  records.reserve(kPictureRecordBytes * kPictureCount);
  for (int number = 1; number <= int(kPictureCount); ++number) {
    for (const auto& entry : palette) records.insert(records.end(), entry.begin(), entry.end());
    // The image block as the graphics device captures the whole screen: width - 1,
    // height - 1, the rows (320 is a multiple of 8, so no padding), 2 closing bytes.
    PutWord(records, kWidth - 1);
    PutWord(records, kHeight - 1);
    const std::vector<uint8_t> pixels = Quantise(PaintPicture(number), palette);
    records.insert(records.end(), pixels.begin(), pixels.end());
    records.push_back(0);
    records.push_back(0);
  }
  return records;
}
