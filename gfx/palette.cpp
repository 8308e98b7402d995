#include "gfx/palette.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/globals.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/resource_regions.h"
#include "platform/runtime.h"

static_assert(sizeof(PaletteEntry) == 3 && sizeof(ColourTable) == kPaletteBytes,
              "Palette must be the 768 bytes the colour registers load");

ColourTable Palette;

namespace {

// The runtime's number for a heap that cannot give a block.
constexpr int kHeapOverflow = 203;
// Reading a picture from the disks of its day took a good part of a tenth of a second, and the
// menu's pictures 2 to 5 were drawn to be seen one after the other as a short camera move. A
// read here takes no time, so a picture shown at once stays for five retraces (about 71 ms):
// the move shows on screen instead of jumping straight to its last picture.
constexpr int kPictureHoldRetraces = 5;

void MoveTowards(uint8_t& value, uint8_t target) {
  if (value < target) {
    ++value;
  } else if (value > target) {
    --value;
  }
}

}  // namespace

void SendPalette(const ColourTable table) {
  // The load reads from its own copy, so a caller may change the table while it is sent.
  uint8_t copy[kPaletteBytes];
  std::memcpy(copy, table, kPaletteBytes);
  LoadColourRegisters(copy);
}

void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  Palette[index] = {red, green, blue};
}

void SetColourRamp(uint8_t redOn, uint8_t greenOn, uint8_t blueOn, uint8_t first) {
  for (int k = 0; k < 4; ++k) {
    const int m = 45 + 5 * k;
    SetPaletteEntry(static_cast<uint8_t>(first + k), static_cast<uint8_t>(redOn * m),
                    static_cast<uint8_t>(greenOn * m), static_cast<uint8_t>(blueOn * m));
  }
}

void SetStandardColours() {
  SetPaletteEntry(1, 15, 20, 20);
  SetPaletteEntry(2, 35, 35, 35);
  SetPaletteEntry(3, 25, 25, 25);
  SetPaletteEntry(4, 40, 10, 10);
  SetPaletteEntry(5, 10, 40, 10);
  SetPaletteEntry(6, 10, 10, 30);
  SetPaletteEntry(7, 20, 40, 40);
  SetPaletteEntry(8, 20, 50, 10);
  SetPaletteEntry(9, 40, 10, 40);
  SetPaletteEntry(12, 0, 55, 0);
  SetPaletteEntry(13, 15, 0, 0);
  SetPaletteEntry(14, 45, 0, 0);
  SetColourRamp(1, 0, 0, 15);
  SetColourRamp(1, 1, 0, 19);
  SetColourRamp(1, 0, 1, 23);
  SetColourRamp(0, 1, 0, 27);
  SetColourRamp(0, 1, 1, 31);
  SetColourRamp(1, 1, 1, 35);
  SetColourRamp(0, 0, 1, 39);
  SendPalette(Palette);
}

void FadeStep(const ColourTable target, uint8_t first, uint8_t last) {
  for (int e = first; e <= last; ++e) {
    MoveTowards(Palette[e].red, target[e].red);
    MoveTowards(Palette[e].green, target[e].green);
    MoveTowards(Palette[e].blue, target[e].blue);
  }
}

void ShowPicture(uint8_t number, uint8_t fade) {
  DosFile data;
  if (const int error = FileOpenRead(data, kResourceFileName)) RunTimeError(error);
  FileSeek(data, PictureOffset(number));
  ColourTable picture{};
  FileReadBlock(data, picture, kPaletteBytes);

  if (fade == 1) {
    std::memset(Palette, 0, sizeof(ColourTable));
    SendPalette(Palette);
  } else {
    SendPalette(picture);
  }

  const unsigned size = imagesize(1, 1, kScreenWidth, kScreenHeight);
  std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size]());
  if (!image) RunTimeError(kHeapOverflow);
  FileReadBlock(data, image.get(), size);
  // A damaged header in velunor.dat must not make the picture reach past its buffer.
  if (ImageFitsBuffer(image.get(), size)) putimage(0, 0, image.get(), 0);
  image.reset();
  FileClose(data);

  if (fade != 1) {
    for (int i = 0; i < kPictureHoldRetraces; ++i) WaitRetrace();
  } else {
    for (int step = 0; step < 64; ++step) {
      FadeStep(picture, 0, 255);
      SendPalette(Palette);
      Delay(DelayFactor / 2);
    }
  }
}

void FadeToBlack() {
  static const ColourTable kBlack{};
  for (int step = 0; step < 64; ++step) {
    FadeStep(kBlack, 0, 255);
    SendPalette(Palette);
    Delay(DelayFactor / 4);
  }
}
