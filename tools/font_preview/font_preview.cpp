// Preview sheets of the stroked font: every glyph at the sizes the program uses and the texts
// of the menus, written as PNGs to the folder given on the command line, to be looked at after
// a change of the glyphs.
//
//   velunor_font_preview FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/png_file.h"

namespace {

std::string AllGlyphs() {
  std::string text;
  for (int c = 32; c < 127; ++c) text += static_cast<char>(c);
  return text + Cp437("äöüÄÖÜß«");
}

void ClearScreen() {
  ResetGraphicsForTests();
  setrgbpalette(1, 12, 16, 16);   // window background
  setrgbpalette(8, 63, 63, 40);   // menu entries
  setrgbpalette(9, 10, 18, 40);   // highlight bar
  setrgbpalette(15, 63, 63, 63);  // plain text
  setrgbpalette(12, 40, 0, 0);    // guide marks
}

// Lines of the glyph table, wrapped to the screen, at the size.
int DrawGlyphRows(int top, int size) {
  const std::string glyphs = AllGlyphs();
  const int rowHeight = StrokedTextHeight(size) + 3 * size / 2 + 2;
  int x = 2, baseline = top + StrokedTextHeight(size);
  for (const char c : glyphs) {
    const std::string one(1, c);
    const int w = StrokedTextWidth(one, size);
    if (x + w > kScreenWidth - 2) x = 2, baseline += rowHeight;
    putpixel(x, baseline + 3 * size / 4 + 1, 12);  // origin mark
    DrawStrokedText(x, baseline, one, size, 0, 0, 15);
    x += w;
  }
  return baseline + rowHeight;
}

const char* const kSamples[] = {"Hauptmenü",
                                "Größe Manuel",
                                "Spielfeldgröße einstellen",
                                "Tasteneinstellung für Block",
                                "Hall of Fame",
                                "Herzlich willkommen zu",
                                "VELUNOR",
                                "Text bitte eingeben«",
                                "Bitte drücken Sie nun die gewünschte Taste",
                                "Zurück zu Hauptmenü  X:10 Y:20",
                                "ÄÖÜ äöü ß  Highscore-Menü",
                                "Wirklich löschen ???"};

bool written = true;

void Save(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".png";
  if (WriteRegisterPng(path, kScreenWidth, kScreenHeight, Framebuffer(), ColourRegisters())) return;
  std::fprintf(stderr, "velunor_font_preview: cannot write %s\n", path.c_str());
  written = false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velunor_font_preview FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  PlatformInitHeadlessForTests();

  ClearScreen();
  int top = DrawGlyphRows(2, 4);
  top = DrawGlyphRows(top, 5);
  DrawGlyphRows(top, 6);
  Save(folder, "glyphs-4-5-6");

  for (int size : {8, 10}) {
    ClearScreen();
    DrawGlyphRows(2, size);
    Save(folder, "glyphs-" + std::to_string(size));
  }

  for (int size : {4, 5, 6, 8, 10}) {
    ClearScreen();
    int y = 2;
    for (const char* sample : kSamples) {
      y += StrokedTextHeight(size) + size / 2;
      if (y > kScreenHeight) break;
      DrawStrokedText(4, y, Cp437(sample), size, 0, 0, 15);
      y += size / 2 + 2;
    }
    Save(folder, "texts-" + std::to_string(size));
  }

  // Entries over 11-row highlight bars the way the menus place them, centred on the bar's
  // fifth row.
  ClearScreen();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 1);
  int row = 0;
  for (const char* sample : kSamples) {
    const int barTop = 4 + 16 * row++;
    for (int i = 0; i < 11; ++i)
      for (int x = 10; x < 310; ++x) putpixel(x, barTop + i, row % 2 ? 9 : 1);
    DrawStrokedText(160, barTop + 4, Cp437(sample), 4, 1, 1, 8);
  }
  Save(folder, "menu-bars");
  if (written) std::printf("velunor_font_preview: sheets written to %s\n", folder.c_str());
  return written ? 0 : 1;
}
