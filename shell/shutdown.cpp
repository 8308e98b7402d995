/*
 * Saves the highscores before the farewell begins, then fades out and leaves graphics mode. The
 * text screen and cursor position that come back are those RunStartupChecks stored.
 */
#include "shell/shutdown.h"

#include "base/globals.h"
#include "console/text_console.h"
#include "gfx/palette.h"
#include "gfx/windows.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/text_page.h"
#include "scores/highscores.h"

namespace {

// The picture fades while entries 0 to 44, the window's and the text's, keep their colours.
void FadePictureUnderWindow() {
  // Each component loses 1 a step and stops at 0, so 64 steps blacken values up to 64.
  for (int step = 0; step < 64; ++step) {
    for (int index = 45; index <= 255; ++index) {
      PaletteEntry& entry = Palette[index];
      if (entry.red) --entry.red;
      if (entry.green) --entry.green;
      if (entry.blue) --entry.blue;
    }
    SendPalette(Palette);
    Delay(DelayFactor / 2);
  }
}

}  // namespace

void RunShutdown() {
  SaveHighscores();
  // The menu's lead-in pictures run backwards, down to title picture 1.
  for (uint8_t picture = 5; picture >= 1; --picture) ShowPicture(picture, 0);
  Delay(400);
  OpenWindow(80, 110, 240, 150, 1);
  WindowText(0, 15, 1, 30, Cp437("Bye ..."), 8);
  Delay(500);
  FadePictureUnderWindow();
  FadeToBlack();
  closegraph();
  FileClose(ResourceFile);
  // Page 1 still holds the finished check list, so the closing line appears below it.
  RestoreTextScreen(1);
  TextGotoXY(SavedCursorColumn, SavedCursorRow);
  TextColor(ColorMap[7]);
  TextWriteLn(Cp437("VELUNOR erfolgreich beendet"));
  CursorOn();
  Delay(200);
  SetBreakCheck(true);
}
