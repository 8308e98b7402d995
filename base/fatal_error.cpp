#include "base/fatal_error.h"

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "platform/text_page.h"

namespace {
// The driver offers its one mode whatever the machine: the detection routine only has to
// name it.
int DetectVelunorMode() {
  return 0;
}
}  // namespace

void StartGraphics() {
  installuserdriver("velunor", DetectVelunorMode);
  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
}

void FatalError(const std::string& reason) {
  closegraph();
  TextWriteLn();
  TextWriteLn(Cp437("Ein schwerwiegender Fehler ist aufgetreten"));
  TextWriteLn(Cp437("Das Programm mußte abgebrochen werden"));
  TextWriteLn(Cp437("Grund : ") + reason);
  TextWriteLn(Cp437("Zur Fehlerbehebung bitte <VELUNOR.DOC> lesen"));
  TextWriteLn();
  ExitProgram(0);
}
