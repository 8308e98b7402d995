#include "shell/main_menu.h"

#include "console/text_console.h"
#include "game/game_loop.h"
#include "gfx/menu.h"
#include "gfx/palette.h"
#include "gfx/windows.h"
#include "options/options_menu.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "scores/highscores.h"

namespace {

constexpr uint8_t kWelcomeSlot = 1;
constexpr uint8_t kMenuBackgroundPicture = 5;

void ShowWelcome() {
  Delay(300);
  OpenWindow(50, 40, 270, 140, kWelcomeSlot);
  WindowText(0, 10, 1, 4, Cp437("Herzlich willkommen zu"), 5);
  WindowText(0, 30, 1, 5, Cp437("VELUNOR"), 8);
  WindowText(0, 53, 1, 4, Cp437("ein Spiel vom VELUNOR-Team, 2026"), 4);
  WindowText(189, 95, 0, 6, Cp437("Taste"), 4);
  WindowSeparator(70);
  WaitForKey();
  RestoreUnder(kWelcomeSlot);
  Delay(300);
  // Pictures 2 to 4 lead into 5, the background every menu is drawn over.
  for (uint8_t picture = 2; picture <= kMenuBackgroundPicture; ++picture) ShowPicture(picture, 0);
}

// True when the player confirms leaving for DOS; Esc chooses that, the last entry.
bool ConfirmQuit() {
  SetMenuEntry(1, Cp437("Zurück zu Hauptmenü"));
  SetMenuEntry(2, Cp437("Weiter zu DOS"));
  return RunMenu(90, 125, 310, 2, Cp437("Programm beenden ???")) == 2;
}

}  // namespace

void RunMainMenu() {
  ShowWelcome();
  bool leaving = false;
  do {
    // Filled on every pass: the submenus use the same entry list.
    SetMenuEntry(1, Cp437("VELUNOR"));
    SetMenuEntry(2, Cp437("Einstellungen"));
    SetMenuEntry(3, Cp437("Highscore-Menü"));
    SetMenuEntry(4, Cp437("Zurück zu DOS"));
    switch (RunMenu(30, 20, 190, 4, Cp437("Hauptmenü"))) {
      case 1:
        RunGame();
        break;
      case 2:
        OptionsMenu();
        break;
      case 3:
        HighscoreMenu();
        break;
      case 4:
        leaving = ConfirmQuit();
        break;
      default:
        break;
    }
  } while (!leaving);
  Delay(500);
}
