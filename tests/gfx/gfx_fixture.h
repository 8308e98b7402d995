// Shared set-up of the presentation tests: a fresh headless screen in graphics mode, a black
// Palette, an empty keyboard and the clock at 0.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "shell/fatal_error.h"
#include "shell/globals.h"

class GfxTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGraphicsForTests();
    ClearKeyboardForTests();
    ResetClockForTests();
    LoadInputScriptForTests("");
    std::memset(Palette, 0, sizeof(ColourTable));
    DelayFactor = 0;
    StartGraphics();
    ASSERT_EQ(graphresult(), grOk);
  }

  static std::vector<uint8_t> Screen() {
    return std::vector<uint8_t>(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight);
  }
  static std::vector<uint8_t> Registers() {
    return std::vector<uint8_t>(ColourRegisters(), ColourRegisters() + 768);
  }
  static std::vector<uint8_t> PaletteBytes(const ColourTable table = Palette) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(table);
    return std::vector<uint8_t>(bytes, bytes + 768);
  }
  static uint8_t Pixel(int x, int y) { return Framebuffer()[y * kScreenWidth + x]; }
  // A background in which every pixel differs from its neighbours and from the window colours.
  static void FillPattern() {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 45 + (x * 7 + y * 13) % 211);
  }
  static uint64_t Millis() { return ProgramMicros() / 1000; }
};
