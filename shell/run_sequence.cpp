#include "shell/run_sequence.h"

#include "base/globals.h"
#include "console/text_console.h"
#include "gfx/palette.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/resource_regions.h"
#include "platform/runtime.h"
#include "scores/highscores.h"
#include "shell/main_menu.h"
#include "shell/shutdown.h"
#include "shell/startup_checks.h"

void RunProgram(int argc, char** argv) {
  PlatformInit(argc, argv);
  // The graphics kernel's tables: the stroked font is held in the program and registered from
  // memory, so no text ever loads a font file. No mode switch yet.
  registerbgifont(nullptr);
  // The keyboard, timing and text console services are ready once the platform runs; the
  // console toolkit empties the keyboard and reads the display type.
  InitTextConsole();
  RunStartupChecks();
  InitGameData();
  RunMainMenu();
  RunShutdown();
  ExitProgram(0);
}

void InitGameData() {
  Randomize();
  GameOptions.fieldHeight = 20;
  GameOptions.fieldWidth = 10;
  SetStandardColours();
  ShowPicture(1, 1);
  if (const int error = FileOpenRead(ResourceFile, kResourceFileName)) RunTimeError(error);
  // Short reads are not detected: what the file lacks keeps the tables' previous contents.
  FileSeek(ResourceFile, kCellImagesOffset);
  for (auto& image : cellImages) FileReadBlock(ResourceFile, image, sizeof image);
  FileSeek(ResourceFile, kStoneShapesOffset);
  FileReadBlock(ResourceFile, stoneShapes, sizeof stoneShapes);
  LoadHighscores();
  for (auto& column : blankField.cells)
    for (uint8_t& cell : column) cell = 0;
  liveField = blankField;
  GameOptions.stoneKinds = 7;
  GameOptions.startLevel = 10;
  GameOptions.keyRotate = 72;
  GameOptions.keyRight = 77;
  GameOptions.keyLeft = 75;
  GameOptions.keyDrop = 80;
  GameOptions.rowRemovalSlow = true;
}
