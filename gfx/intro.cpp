/*
 * Plays the opening: typed captions, a logo over pulsing squares, the title picture and the
 * credits. Much of the motion is pure colour change: pixels are drawn once with fixed palette
 * numbers, then the functions edit the shared Palette and SendPalette makes the result visible.
 * The order therefore matters: the colours concerned are black while squares and picture are
 * drawn, and the squares must be on screen before their colours are pushed outward. RunIntro
 * strings the steps together and tests for a key before nearly all of them.
 */
#include "gfx/intro.h"

#include <memory>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/resource_regions.h"
#include "platform/runtime.h"

namespace {

constexpr int kCaptionStart = 8;
// Both trails hold the same red in entry 7, so the cursor looks alike before and after the title
// picture.
constexpr int kCursorColour = 7;

// Trail colours of a typed caption, entries 0 to 7: while the first captions are typed, and
// over the title picture for the credits (entry 5 keeps its out-of-range blue on purpose:
// the registers show its low six bits).
constexpr PaletteEntry kCaptionTrail[8] = {{0, 0, 0},  {30, 50, 30}, {0, 60, 0}, {0, 50, 0},
                                           {0, 40, 0}, {0, 30, 0},   {0, 25, 0}, {50, 0, 0}};
constexpr PaletteEntry kCreditsTrail[8] = {{0, 0, 0},    {30, 50, 30},  {50, 63, 50}, {40, 50, 40},
                                           {30, 40, 30}, {10, 50, 100}, {0, 60, 0},   {50, 0, 0}};

const char* const kPresentationCaption = "Das VELUNOR-Team präsentiert";
const char* const kAuthorshipCaption = "VELUNOR - ein Spiel vom VELUNOR-Team";
// 38 dashes of 8 pixels starting at x = 8 end at 312, just inside the screen.
const std::string kRule(38, '-');

struct CreditLine {
  uint8_t y;
  std::string text;
};

std::vector<CreditLine> CreditLines() {
  return {
      {20, Cp437("      (C) 2026 VELUNOR Software")},
      {35, Cp437("      Alle Rechte vorbehalten")},
      {60, kRule},
      {90, Cp437("   Idee, Programmierung und Grafik:")},
      {105, Cp437("          das VELUNOR-Team")},
      {135, kRule},
      {180, kRule},
      {195, Cp437("Anleitung in der Datei VELUNOR.DOC")},
  };
}

// Every intro step after the first two runs only while no key is waiting; the key itself is
// left in the buffer, so one press skips all the rest.
template <typename Step>
void Guarded(Step step) {
  // Tested once, before the step: a key pressed while a step is running takes effect only when
  // that step has finished.
  if (!KeyPressed()) step();
}

void LoadPalette(const ColourTable from) {
  for (int i = 0; i < 256; ++i) Palette[i] = from[i];
}

void SetTrail(const PaletteEntry (&trail)[8]) {
  for (int i = 0; i < 8; ++i) Palette[i] = trail[i];
}

struct PictureOne {
  ColourTable palette;
  std::unique_ptr<uint8_t[]> image;
};

// The palette lies directly before the image in the file, so one seek serves both reads and their
// order must stay.
PictureOne ReadPictureOne() {
  PictureOne picture{};
  DosFile data;
  if (const int error = FileOpenRead(data, kResourceFileName)) RunTimeError(error);
  FileSeek(data, PictureOffset(1));
  FileReadBlock(data, picture.palette, kPaletteBytes);
  picture.image = std::make_unique<uint8_t[]>(kScreenImageBytes);
  FileReadBlock(data, picture.image.get(), kScreenImageBytes);
  FileClose(data);
  return picture;
}

uint8_t& Component(PaletteEntry& entry, int which) {
  return which == 0 ? entry.red : which == 1 ? entry.green : entry.blue;
}

}  // namespace

// Pixels to advance after a character. The widths belong to the font and size TypeCaption selects
// and must change with them.
int CaptionWidth(unsigned char character) {
  switch (character) {
    case 'i':
      return 4;
    case 'f':
    case 'l':
    case 'I':
    case '(':
      return 5;
    case 'j':
    case 'k':
    case 't':
    case 'F':
    case ' ':
      return 6;
    case 'r':
      return 7;
    default:
      return 8;
  }
}

// Entries 20 to 106 form the ring ShowLogo turns: 29 black, 29 rising from black to grey 56, 29
// falling from that grey to dark red. Entries 128 to 255 belong to the squares and start black, so
// drawing them shows nothing.
void SetIntroColours() {
  SetTrail(kCaptionTrail);
  for (int i = 20; i <= 48; ++i) Palette[i] = {0, 0, 0};
  for (int k = 0; k <= 28; ++k) {
    const auto grey = static_cast<uint8_t>(2 * k);
    Palette[49 + k] = {grey, grey, grey};
  }
  for (int t = 0; t <= 28; ++t)
    Palette[78 + t] = {static_cast<uint8_t>(56 - t), static_cast<uint8_t>(56 - 2 * t),
                       static_cast<uint8_t>(56 - 2 * t)};
  for (int i = 128; i <= 255; ++i) Palette[i] = {0, 0, 0};
  SendPalette(Palette);
}

// Each colour moves down one entry and the first wraps round to the last: A B C becomes B C A.
void RotateColours(uint8_t first, uint8_t last) {
  const PaletteEntry kept = Palette[first];
  for (int i = first; i < last; ++i) Palette[i] = Palette[i + 1];
  Palette[last] = kept;
  SendPalette(Palette);
}

void PushCentreColour(uint8_t red, uint8_t green, uint8_t blue) {
  // Runs downward so that each entry is copied before it is overwritten. Entry 128 is the
  // innermost square, so a colour moves one square outward per call.
  for (int e = 255; e >= 129; --e) Palette[e] = Palette[e - 1];
  Palette[128] = {red, green, blue};
  SendPalette(Palette);
  Delay(DelayFactor / 2);
}

void BlinkCursor(uint8_t count, uint16_t x, uint16_t y) {
  auto saved = std::make_unique<uint8_t[]>(imagesize(x, y, x + 5, y));
  // One saved copy serves all blinks, since each blink ends by putting the background back.
  getimage(x, y, x + 5, y, saved.get());
  for (int i = 0; i < count; ++i) {
    setcolor(kCursorColour);
    line(x, y, x + 5, y);
    Delay(DelayFactor * 7);
    putimage(x, y, saved.get(), 0);
    Delay(DelayFactor * 7);
  }
}

void TypeCaption(const std::string& text, uint8_t y, uint8_t wipe) {
  if (wipe == 1) BlinkCursor(1, 10, y);
  // The five added spaces give the last real character time to run through all the trail colours.
  const std::string s = text + "     ";
  const int n = static_cast<int>(s.size());
  const int length = n - 5;
  // pos[i] is the x of character i, 1-based; pos[n + 1] closes the row.
  std::vector<int> pos(n + 2);
  pos[1] = kCaptionStart;
  for (int i = 1; i <= n; ++i) pos[i + 1] = pos[i] + CaptionWidth(s[i - 1]);

  settextstyle(2, 0, 5);
  settextjustify(0, 0);
  for (int k = 1; k <= n; ++k) {
    for (int j = k; j >= k - 5 && j >= 1; --j) {
      // The newest character gets colour 1 and the one five places back colour 6, which it keeps.
      // Colour 7 stays free for the cursor.
      setcolor(k - j + 1);
      outtextxy(pos[j], y, s.substr(j - 1, 1));
    }
    // The only pause in the typing is in here, so from the last character on the trail settles
    // without waiting. The background goes back before the next character is drawn, because the
    // cursor can lie where that character will stand.
    if (k < length) {
      const int x = pos[k] + 10;
      auto saved = std::make_unique<uint8_t[]>(imagesize(x, y, x + 5, y));
      getimage(x, y, x + 5, y, saved.get());
      setcolor(kCursorColour);
      line(x, y, x + 5, y);
      Delay(DelayFactor * 2);
      putimage(x, y, saved.get(), 0);
    }
  }
  if (wipe == 1) {
    BlinkCursor(4, pos[length] + 10, y);
    // Six strokes move left together, colour 5 in front and colour 0 behind, so each column
    // brightens from dark green and ends in the background colour. The run goes on to -5 because
    // only there does colour 0 reach column 0.
    for (int x = 320; x >= -5; --x) {
      for (int c = 5; c >= 0; --c) {
        setcolor(c);
        line(x + 5 - c, y - 9, x + 5 - c, y + 2);
      }
      Delay(1);
    }
    BlinkCursor(1, 10, y);
  }
}

void DrawSquares() {
  // Square i has colour 127 + i, from 128 at the centre to 255. From i = 101 on, the top and
  // bottom edges are off the screen and only the sides show.
  for (int i = 1; i <= 128; ++i) {
    setcolor(127 + i);
    rectangle(160 - i, 100 - i, 160 + i, 100 + i);
  }
}

void ShowLogo() {
  std::vector<uint8_t> logo(kLogoBytes, 0);
  DosFile data;
  if (const int error = FileOpenRead(data, kResourceFileName)) RunTimeError(error);
  FileSeek(data, kLogoOffset);
  FileReadBlock(data, logo.data(), logo.size());
  FileClose(data);
  for (int r = 1; r <= static_cast<int>(kLogoRows); ++r)
    for (int c = 1; c <= static_cast<int>(kLogoColumns); ++c)
      if (logo[(r - 1) * kLogoColumns + (c - 1)] == 2) putpixel(55 + c, 60 + 2 * r, 19 + r);
  // After 58 turns entry 20 shows what began in entry 78, the brightest grey, and entry 48 the
  // dark red of 106. Logo row r uses entry 19 + r, so the top rows rise out of black and end in
  // that shading.
  for (int step = 0; step < 58; ++step) {
    RotateColours(20, 106);
    Delay(DelayFactor);
  }
}

void PulseSquares() {
  for (int pass = 0; pass < 3; ++pass) {
    for (int v = 0; v <= 63; ++v) PushCentreColour(0, 0, static_cast<uint8_t>(v));
    for (int v = 63; v >= 0; --v) PushCentreColour(0, 0, static_cast<uint8_t>(v));
    // 128 black pushes, one per square, drive the blue wave out completely before the next pass.
    for (int i = 0; i < 128; ++i) PushCentreColour(0, 0, 0);
  }
}

// Fades from black to a grey version of the picture, on to white, and down to the real colours.
// The image is drawn once, while all entries are black.
void RevealTitlePicture() {
  PictureOne picture = ReadPictureOne();
  ColourTable grey;
  for (int e = 0; e < 256; ++e) {
    Palette[e] = {0, 0, 0};
    const PaletteEntry& c = picture.palette[e];
    const auto level = static_cast<uint8_t>((c.red + c.green + c.blue) / 3);
    grey[e] = {level, level, level};
  }
  SendPalette(Palette);
  if (ImageFitsBuffer(picture.image.get(), kScreenImageBytes))
    putimage(0, 0, picture.image.get(), 0);
  picture.image.reset();

  // Each component stops at its own target, and 64 steps cover the whole range of 0 to 63. A
  // colour of (60, 30, 0) has grey 30: it arrives after 30 steps and waits, later climbs 33 to
  // white, then falls by 3, 33 and 63.
  for (int step = 0; step < 64; ++step) {
    for (int e = 0; e < 256; ++e)
      for (int k = 0; k < 3; ++k)
        if (Component(Palette[e], k) != Component(grey[e], k)) ++Component(Palette[e], k);
    SendPalette(Palette);
    Delay(DelayFactor / 3);
  }
  Delay(1000);
  for (int step = 0; step < 64; ++step) {
    for (int e = 0; e < 256; ++e)
      for (int k = 0; k < 3; ++k)
        if (Component(Palette[e], k) < 63) ++Component(Palette[e], k);
    SendPalette(Palette);
    Delay(DelayFactor / 4);
  }
  for (int step = 0; step < 64; ++step) {
    for (int e = 0; e < 256; ++e)
      for (int k = 0; k < 3; ++k)
        if (Component(Palette[e], k) != Component(picture.palette[e], k))
          --Component(Palette[e], k);
    SendPalette(Palette);
    Delay(DelayFactor / 2);
  }
  LoadPalette(picture.palette);
  // Must follow LoadPalette, which would overwrite the trail. Picture pixels in colours 0 to 7
  // take on the trail's colours.
  SetTrail(kCreditsTrail);
  SendPalette(Palette);
}

void RunIntro() {
  StartGraphics();
  SetIntroColours();
  Guarded([] { BlinkCursor(5, 10, 20); });
  for (uint16_t y : {40, 60, 80}) Guarded([y] { BlinkCursor(1, 10, y); });
  Guarded([] { TypeCaption(Cp437(kPresentationCaption), 100, 1); });
  for (uint16_t y : {100, 120, 140, 160, 180}) Guarded([y] { BlinkCursor(1, 10, y); });
  Guarded([] { TypeCaption(Cp437(kAuthorshipCaption), 195, 1); });
  Guarded([] { cleardevice(); });
  // Not guarded: this second passes even when a key is already waiting.
  Delay(1000);
  Guarded(DrawSquares);
  Guarded(ShowLogo);
  Guarded([] { Delay(2000); });
  Guarded(PulseSquares);
  Guarded(FadeToBlack);
  Guarded([] { Delay(500); });
  Guarded(SetIntroColours);
  Guarded(RevealTitlePicture);
  Guarded([] { Delay(1000); });
  Guarded([] { BlinkCursor(3, 1, 10); });
  Guarded([] { BlinkCursor(1, 1, 20); });
  // The temporary vector lives until the loop ends, so the lambda may hold a reference to its
  // line. Each line is guarded separately, so a key stops the credits after the line being typed.
  for (const CreditLine& credit : CreditLines())
    Guarded([&credit] { TypeCaption(credit.text, credit.y, 0); });
  Guarded([] { BlinkCursor(6, 310, 195); });
  Guarded(FadeToBlack);
  // Runs after a skip too, so the caller gets an empty screen with the key still unread.
  cleardevice();
}
