/*
 * Saves what the display shows, choosing the format by the path and the current mode. Graphics go
 * out with their colour registers, the text page is first drawn to pixels, and a .txt path takes
 * the characters straight from the page, even in graphics mode.
 */
#include "platform/screen_shot.h"

#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/png_file.h"
#include "platform/side_file.h"
#include "platform/text_page.h"
#include "platform/text_page_internal.h"
#include "platform/text_render.h"

namespace {
bool SaveGraphicsPng(const std::string& path) {
  return WriteRegisterPng(path, kScreenWidth, kScreenHeight, Framebuffer(), ColourRegisters());
}

// Blinking characters are drawn in their visible phase, so a shot does not depend on when it is
// taken.
bool SaveTextPng(const std::string& path) {
  std::vector<uint8_t> pixels(kTextPixelWidth * kTextPixelHeight);
  RenderTextPage(TextPage(), true, pixels.data());
  return WritePalettePng(path, kTextPixelWidth, kTextPixelHeight, pixels.data(),
                         &kTextColoursRgb[0][0], 16);
}

bool SaveTextFile(const std::string& path) {
  std::string out;
  const uint8_t* page = TextPage();
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t code = page[(row * kTextColumns + column) * 2];
      // 0 and 255 show as blanks; the control codes as the symbols the screen shows.
      AppendUtf8(line, code == 0 || code == 255 ? U' ' : DisplayCodePointFromCp437(code));
    }
    // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  std::string why;
  FILE* file = OpenSideFile(path, why);
  if (!file) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && ok;
}
}  // namespace

bool SaveScreenShot(const std::string& path) {
  // The name must be longer than the suffix: a path of just ".txt" falls through to the PNG
  // writers.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0) return SaveTextFile(path);
  return ShowingGraphics() ? SaveGraphicsPng(path) : SaveTextPng(path);
}
