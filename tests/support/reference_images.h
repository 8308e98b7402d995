// Fixed scenes compared with reference PNGs in tests/references/.
//
// A scene is drawn on the headless screen and then checked with MatchesReferenceImage("name"),
// which compares the framebuffer and the 256 colour registers with tests/references/name.png.
// After a deliberate change of a scene, run the tests once with VELUNOR_UPDATE_REFERENCES=1:
// every compared scene then rewrites its reference instead of failing, and the new PNGs are
// looked at and committed.
//
// The PNGs are written as the `shot` command writes graphics screens: 320 x 200, 8 bits of
// palette index a pixel, the palette being the colour registers with each 6-bit value v
// written as v * 4 + v div 16.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;     // width * height palette indices, row by row
  std::vector<uint8_t> registers;  // 768 bytes: 6-bit red, green, blue per entry
};

// True when VELUNOR_UPDATE_REFERENCES is set to 1.
bool UpdatingReferences();
// The current graphics screen and colour registers.
IndexedImage CurrentScreen();
bool WriteIndexedPng(const std::string& path, const IndexedImage& image);
// Reads an 8-bit indexed PNG; its palette is turned back into 6-bit register values.
bool ReadIndexedPng(const std::string& path, IndexedImage& image);
// The absolute path of a reference: tests/references/<name>.png in the source tree.
std::string ReferencePath(const std::string& name);

// Compares the current screen with the reference, or rewrites the reference when updating.
// On a mismatch the current screen is saved as <name>.actual.png in the working folder and
// the message names it, the number of differing pixels and registers, and the first of each.
testing::AssertionResult MatchesReferenceImage(const std::string& name);
// The same for an image taken otherwise, for instance a `shot` read back with ReadIndexedPng.
testing::AssertionResult MatchesReferenceImage(const std::string& name,
                                               const IndexedImage& current);
