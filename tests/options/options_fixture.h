// Shared set-up of the options tests: a fresh headless screen in graphics mode with a patterned
// background, default options, an empty keyboard and the clock at 0.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "shell/fatal_error.h"
#include "shell/globals.h"

class OptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    GameOptions = {};
    ResetGraphicsForTests();
    ClearKeyboardForTests();
    ResetClockForTests();
    LoadInputScriptForTests("");
    std::memset(Palette, 0, sizeof(ColourTable));
    DelayFactor = 0;
    StartGraphics();
    ASSERT_EQ(graphresult(), grOk);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 45 + (x * 7 + y * 13) % 211);
  }

  static std::vector<uint8_t> Screen() {
    return std::vector<uint8_t>(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight);
  }

  // One batch of keys for each screen that opens, a millisecond apart: every window empties
  // the keyboard when it opens, so its keys must come after that.
  static void Keys(const std::vector<std::string>& batches) {
    std::string script;
    for (const std::string& batch : batches) script += "wait 1\nkey " + batch + "\n";
    const std::string error = LoadInputScriptForTests(script.c_str());
    ASSERT_EQ(error, "") << script;
  }
};

inline bool operator==(const GameOptionsRecord& a, const GameOptionsRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::ostream& operator<<(std::ostream& out, const GameOptionsRecord& o) {
  return out << "rotate " << int{o.keyRotate} << " right " << int{o.keyRight} << " left "
             << int{o.keyLeft} << " drop " << int{o.keyDrop} << " level " << int{o.startLevel}
             << " kinds " << int{o.stoneKinds} << " size " << int{o.fieldWidth} << "x"
             << int{o.fieldHeight} << (o.rowRemovalSlow ? " slow" : " fast");
}
