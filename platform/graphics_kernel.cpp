// The screen memory of the 320 x 200 mode with 256 colours and the drawing operations on it.
// Everything clips to the screen: the viewport keeps its default, the whole screen.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace {
// The screen memory and everything drawing keeps beside it, in one record that a reset for a
// test replaces whole.
struct KernelState {
  uint8_t screen[kScreenWidth * kScreenHeight] = {};
  uint8_t registers[768] = {};
  uint64_t tableLoads = 0;
  uint64_t generation = 0;
  int drawColour = 15;
  // Where pixels were written since TakeDrawnArea last looked; a fresh screen counts as drawn.
  ScreenArea drawn = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
};
KernelState kernel;

// Widens the drawn area by a rectangle already cut to the screen.
inline void MarkDrawn(int left, int top, int right, int bottom) {
  ScreenArea& area = kernel.drawn;
  area.left = std::min(area.left, left), area.right = std::max(area.right, right);
  area.top = std::min(area.top, top), area.bottom = std::max(area.bottom, bottom);
}

void MarkDrawnWhole() {
  MarkDrawn(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

// The same for a rectangle in any coordinates; nothing when it misses the screen.
inline void MarkDrawnClipped(int left, int top, int right, int bottom) {
  left = std::max(left, 0), right = std::min(right, kScreenWidth - 1);
  top = std::max(top, 0), bottom = std::min(bottom, kScreenHeight - 1);
  if (left <= right && top <= bottom) MarkDrawn(left, top, right, bottom);
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Draws without marking: the caller marks what it drew as a whole.
void Plot(int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) kernel.screen[y * kScreenWidth + x] = colour;
}

int RowStride(int width) {
  return (width + 7) / 8 * 8;
}
}  // namespace

void TouchDisplay() {
  MarkDrawnWhole();
  ++kernel.generation;
}

void ClearScreenMemory() {
  std::memset(kernel.screen, 0, sizeof kernel.screen);
  MarkDrawnWhole();
  ++kernel.generation;
}

ScreenArea TakeDrawnArea() {
  const ScreenArea area = kernel.drawn;
  kernel.drawn = {kScreenWidth, kScreenHeight, -1, -1};
  return area;
}

void SetDrawColourDefault(int colour) {
  kernel.drawColour = colour & 0xFF;
}

void cleardevice() {
  ClearScreenMemory();
}

void setcolor(int colour) {
  kernel.drawColour = colour & 0xFF;
}
int getcolor() {
  return kernel.drawColour;
}

void putpixel(int x, int y, int colour) {
  Plot(x, y, static_cast<uint8_t>(colour));
  MarkDrawnClipped(x, y, x, y);
  ++kernel.generation;
}

unsigned getpixel(int x, int y) {
  return OnScreen(x, y) ? kernel.screen[y * kScreenWidth + x] : 0;
}

namespace {
// n pixels from `at` on; a short run in two overlapping stores, which a call of memset costs
// several times over.
inline void FillRun(uint8_t* at, uint8_t colour, int n) {
  if (n > 16) {
    std::memset(at, colour, n);
    return;
  }
  const uint64_t pattern = colour * 0x0101010101010101ULL;
  if (n >= 8) {
    std::memcpy(at, &pattern, 8), std::memcpy(at + n - 8, &pattern, 8);
  } else if (n >= 4) {
    std::memcpy(at, &pattern, 4), std::memcpy(at + n - 4, &pattern, 4);
  } else {
    at[0] = colour, at[n / 2] = colour, at[n - 1] = colour;
  }
}

// Level and upright lines, most of what is drawn with lines, are runs of memory.
inline void DrawStraightLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int left = std::max(std::min(x1, x2), 0),
            right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0),
            bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  if (left <= right && top <= bottom) {
    uint8_t* at = kernel.screen + top * kScreenWidth + left;
    if (top == bottom)
      FillRun(at, colour, right - left + 1);
    else
      for (int y = top; y <= bottom; ++y, at += kScreenWidth) *at = colour;
    MarkDrawn(left, top, right, bottom);
  }
  ++kernel.generation;
}

void DrawSlantedLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  MarkDrawnClipped(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
  ++kernel.generation;
}
}  // namespace

void DrawLineInColour(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (y1 == y2 || x1 == x2)
    DrawStraightLine(x1, y1, x2, y2, colour);
  else
    DrawSlantedLine(x1, y1, x2, y2, colour);
}

void line(int x1, int y1, int x2, int y2) {
  // A line wholly beside the screen draws nothing; skipping it keeps huge coordinates cheap.
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kScreenWidth && x2 >= kScreenWidth) ||
      (y1 >= kScreenHeight && y2 >= kScreenHeight))
    return;
  const auto colour = static_cast<uint8_t>(kernel.drawColour);
  if (y1 == y2 || x1 == x2)
    DrawStraightLine(x1, y1, x2, y2, colour);
  else
    DrawSlantedLine(x1, y1, x2, y2, colour);
}

void rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

unsigned imagesize(int left, int top, int right, int bottom) {
  const int width = std::abs(right - left) + 1;
  const int height = std::abs(bottom - top) + 1;
  return static_cast<unsigned>(RowStride(width) * height + 6);
}

void getimage(int left, int top, int right, int bottom, void* buffer) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int width = right - left + 1, height = bottom - top + 1;
  auto* out = static_cast<uint8_t*>(buffer);
  out[0] = static_cast<uint8_t>(width - 1), out[1] = static_cast<uint8_t>((width - 1) >> 8);
  out[2] = static_cast<uint8_t>(height - 1), out[3] = static_cast<uint8_t>((height - 1) >> 8);
  const int stride = RowStride(width);
  uint8_t* pixels = out + 4;
  // What lies beyond the screen reads as 0.
  std::memset(pixels, 0, static_cast<size_t>(stride) * height + 2);
  const int first = std::max(left, 0), end = std::min(right + 1, kScreenWidth);
  if (first >= end) return;
  for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y)
    std::memcpy(pixels + static_cast<size_t>(y - top) * stride + (first - left),
                kernel.screen + y * kScreenWidth + first, end - first);
}

namespace {
// The part of an image that a copy to (left, top) puts on the screen: count pixels of each of
// rows rows, from `from` with the image's stride to `to` with the screen's.
struct CopySpan {
  const uint8_t* from;
  uint8_t* to;
  size_t count;
  int rows, stride;
  int x, y;  // where on the screen the first pixel goes
};

inline CopySpan ClipCopy(int left, int top, const uint8_t* in) {
  const int width = (in[0] | in[1] << 8) + 1;
  const int height = (in[2] | in[3] << 8) + 1;
  const int first = std::max(0, -left), end = std::min(width, kScreenWidth - left);
  const int firstRow = std::max(0, -top), endRow = std::min(height, kScreenHeight - top);
  CopySpan span{};
  if (end <= first || endRow <= firstRow) return span;
  span.stride = RowStride(width);
  span.from = in + 4 + static_cast<size_t>(firstRow) * span.stride + first;
  span.to = kernel.screen + (top + firstRow) * kScreenWidth + left + first;
  span.count = static_cast<size_t>(end - first);
  span.rows = endRow - firstRow;
  span.x = left + first, span.y = top + firstRow;
  return span;
}
}  // namespace

void putimage(int left, int top, const void* buffer, int op) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  if (op == 0) {
    // A copy: each row's part on the screen at once; a row eight pixels wide, the common small
    // image, as one word.
    const CopySpan span = ClipCopy(left, top, in);
    for (int row = 0; row < span.rows; ++row) {
      const uint8_t* from = span.from + static_cast<size_t>(row) * span.stride;
      uint8_t* to = span.to + row * kScreenWidth;
      if (span.count == 8)
        std::memcpy(to, from, 8);
      else
        std::memcpy(to, from, span.count);
    }
    if (span.rows)
      MarkDrawn(span.x, span.y, span.x + static_cast<int>(span.count) - 1, span.y + span.rows - 1);
    ++kernel.generation;
    return;
  }
  const int width = (in[0] | in[1] << 8) + 1;
  const int height = (in[2] | in[3] << 8) + 1;
  const int stride = RowStride(width);
  const uint8_t* pixels = in + 4;
  MarkDrawnClipped(left, top, left + width - 1, top + height - 1);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int x = left + column, y = top + row;
      if (!OnScreen(x, y)) continue;
      uint8_t& target = kernel.screen[y * kScreenWidth + x];
      const uint8_t source = pixels[row * stride + column];
      switch (op) {
        case 1:
          target ^= source;
          break;
        case 2:
          target |= source;
          break;
        case 3:
          target &= source;
          break;
        case 4:
          target = static_cast<uint8_t>(~source);
          break;
        default:
          target = source;
          break;
      }
    }
  }
  ++kernel.generation;
}

void setrgbpalette(int index, int red, int green, int blue) {
  uint8_t* entry = kernel.registers + 3 * (index & 0xFF);
  entry[0] = static_cast<uint8_t>(red & 63);
  entry[1] = static_cast<uint8_t>(green & 63);
  entry[2] = static_cast<uint8_t>(blue & 63);
  ++kernel.generation;
}

void SetRegistersQuietly(const uint8_t table[768]) {
  // Eight registers' components at a time: a window's blind lines send the table some
  // seventy times.
  for (int i = 0; i < 768; i += 8) {
    uint64_t word;
    std::memcpy(&word, table + i, 8);
    word &= 0x3F3F3F3F3F3F3F3FULL;
    std::memcpy(kernel.registers + i, &word, 8);
  }
  ++kernel.generation;
}

void LoadColourRegisters(const uint8_t table[768]) {
  SetRegistersQuietly(table);
  ++kernel.tableLoads;
}

const uint8_t* Framebuffer() {
  return kernel.screen;
}
const uint8_t* ColourRegisters() {
  return kernel.registers;
}
uint64_t ColourTableLoads() {
  return kernel.tableLoads;
}
uint64_t DisplayGeneration() {
  return kernel.generation;
}

void ResetGraphicsMemoryForTests() {
  // The generation goes on: a value that something saw before must not come back.
  const uint64_t generation = kernel.generation;
  kernel = KernelState{};
  kernel.generation = generation + 1;
}
