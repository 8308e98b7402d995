// "Highscore-Menü": look at the table or reset it to the defaults.
#include "gfx/menu.h"
#include "platform/cp437.h"
#include "scores/highscores.h"

namespace {

// True only for "Highscore LÖSCHEN"; Esc chooses the way back.
bool ConfirmReset() {
  SetMenuEntry(1, Cp437("Highscore LÖSCHEN"));
  SetMenuEntry(2, Cp437("Zurück und Abbrechen"));
  return RunMenu(40, 20, 260, 2, Cp437("Wirklich löschen ???")) == 1;
}

}  // namespace

void HighscoreMenu() {
  uint8_t choice;
  do {
    SetMenuEntry(1, Cp437("Highscore anschauen"));
    SetMenuEntry(2, Cp437("Highscore löschen"));
    SetMenuEntry(3, Cp437("Hauptmenü"));
    choice = RunMenu(120, 80, 300, 3, Cp437("Highscore-Menü"));
    if (choice == 1) ShowHallOfFame();
    if (choice == 2 && ConfirmReset()) ResetHighscores();
  } while (choice != 3);
}
