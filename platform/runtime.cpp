// Ending the program: the orderly exit, the run-time error stop and the emergency exit of a
// closed window or a signal.
#include "platform/runtime.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/clock_alarm.h"
#include "platform/os_runtime.h"
#include "platform/runtime_internal.h"
#include "platform/text_page.h"
#include "platform/text_page_internal.h"

namespace {
void (*emergencyHook)() = nullptr;
void (*showDisplayEnd)() = nullptr;
void (*closeDisplay)() = nullptr;
bool ending = false;
bool endedFromOutside = false;  // the window closed or a signal: the player has seen enough
volatile std::sig_atomic_t signalled = 0;

void OnEndRequest() {
  signalled = 1;
  SetClockAlarm(0);
}
}  // namespace

void SetDisplayEnd(void (*showEnd)(), void (*close)()) {
  showDisplayEnd = showEnd;
  closeDisplay = close;
}

void ExitProgram(int code) {
  if (!ending) {
    ending = true;
    FlushConsoleMirror();
    std::fflush(stdout);
    if (!endedFromOutside && showDisplayEnd) showDisplayEnd();
    if (closeDisplay) closeDisplay();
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

// SIGINT, SIGTERM and SIGHUP (a closed terminal), or on Windows Ctrl+C, the console's close,
// log-off and shut-down.
void CatchEndingSignals() {
  OsCatchEndRequests(OnEndRequest);
}

bool ExitRequested() {
  return signalled != 0;
}

void EndIfSignalled() {
  if (!signalled) return;
  signalled = 0;
  EmergencyExit();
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
