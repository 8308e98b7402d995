// Scenes caught by a `shot` in the middle of a screen, compared with tests/references/<name>.png.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/reference_images.h"

// A black screen under the windows, so the scenes change with the windows and not with the
// pictures of the resource file.
inline void ShowPlainBackground() {
  cleardevice();
  ResetClockForTests();
}

// Loads the script; its `shot NAME.png` commands save the scenes in the working folder.
inline void ShotScript(const std::string& text) {
  const std::string error = LoadInputScriptForTests(text.c_str());
  ASSERT_EQ(error, "") << text;
}

inline testing::AssertionResult ShotMatchesReference(const std::string& name) {
  IndexedImage shot;
  if (!ReadIndexedPng(name + ".png", shot))
    return testing::AssertionFailure() << "no shot " << name << ".png was taken";
  return MatchesReferenceImage(name, shot);
}
