// Shared set-up of the presentation tests: the fresh headless screen in graphics mode of every
// screen test, and the colour tables as bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/support/headless_fixture.h"

class GfxTest : public HeadlessGraphicsTest {
 protected:
  static std::vector<uint8_t> Registers() {
    return std::vector<uint8_t>(ColourRegisters(), ColourRegisters() + 768);
  }
  static std::vector<uint8_t> PaletteBytes(const ColourTable table = Palette) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(table);
    return std::vector<uint8_t>(bytes, bytes + 768);
  }
};
