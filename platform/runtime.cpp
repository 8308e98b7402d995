// Ending the program: the orderly exit, the run-time error stop and the emergency exit of a
// closed window or a signal.
#include "platform/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/text_page.h"
#include "platform/text_page_internal.h"

namespace {
void (*emergencyHook)() = nullptr;
bool ending = false;
bool endedFromOutside = false;  // the window closed or a signal: the player has seen enough
}  // namespace

void ExitProgram(int code) {
  if (!ending) {
    ending = true;
    FlushConsoleMirror();
    std::fflush(stdout);
    if (!endedFromOutside) BackendShowEnd();
    BackendClose();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

void RunTimeError(int code) {
  TextWriteLn("Runtime error " + std::to_string(code));
  ExitProgram(code);
}

void SetEmergencyExitHook(void (*hook)()) {
  emergencyHook = hook;
}

void SaveBeforeLeaving() {
  if (emergencyHook && !ending) emergencyHook();
}

void EmergencyExit() {
  endedFromOutside = true;
  // The hook may itself fail (a disk error while saving): it runs only once either way.
  if (auto hook = emergencyHook) {
    emergencyHook = nullptr;
    hook();
  }
  ExitProgram(0);
}
