#include "platform/screen_shot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/text_mode.h"
#include "platform/text_render.h"
#include "platform/textconsole.h"

namespace {
bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* rgb, int entries) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(entries);
    for (int i = 0; i < entries; ++i) palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    png_set_PLTE(png, info, palette.data(), entries);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
      png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

bool SaveGraphicsPng(const std::string& path) {
  uint8_t rgb[768];
  const uint8_t* registers = ColourRegisters();
  for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>(registers[i] * 4 + registers[i] / 16);
  return WriteIndexedPng(path, kScreenWidth, kScreenHeight, Framebuffer(), rgb, 256);
}

bool SaveTextPng(const std::string& path) {
  std::vector<uint8_t> pixels(kTextPixelWidth * kTextPixelHeight);
  RenderTextPage(TextPage(), true, pixels.data());
  uint8_t rgb[48];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = kTextColoursRgb[i][c];
  return WriteIndexedPng(path, kTextPixelWidth, kTextPixelHeight, pixels.data(), rgb, 16);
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
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && ok;
}
}  // namespace

bool SaveScreenShot(const std::string& path) {
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0) return SaveTextFile(path);
  return ShowingGraphics() ? SaveGraphicsPng(path) : SaveTextPng(path);
}
