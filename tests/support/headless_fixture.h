// The start of every screen test: the headless platform put back to what a fresh program finds
// (black screen and colour registers, a blank text page, no keys and no script, the clock at 0),
// a black Palette and DelayFactor 0, so windows open without waiting; then graphics mode. One
// place, so no folder's tests inherit a state that another folder forgot to reset.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

// Everything a previous test may have left on the platform, and the Palette, put back; the
// display stays in text mode.
inline void ResetHeadlessPlatform() {
  PlatformInitHeadlessForTests();
  std::memset(Palette, 0, sizeof(ColourTable));
  DelayFactor = 0;
}

// Graphics mode as the program opens it.
inline void OpenHeadlessGraphics() {
  StartGraphics();
  ASSERT_EQ(graphresult(), grOk);
}

// The platform reset, in text mode, with the screen read back.
class HeadlessTest : public testing::Test {
 protected:
  void SetUp() override { ResetHeadlessPlatform(); }

  static std::vector<uint8_t> Screen() {
    return std::vector<uint8_t>(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight);
  }
  static uint8_t Pixel(int x, int y) { return Framebuffer()[y * kScreenWidth + x]; }
  static uint64_t Millis() { return ProgramMicros() / 1000; }
  // A background in which every pixel differs from its neighbours and from the window colours.
  static void FillPattern() {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 45 + (x * 7 + y * 13) % 211);
  }
};

// The platform reset and graphics open: the start of every screen test.
class HeadlessGraphicsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenHeadlessGraphics();
  }
};
