#include <windows.h>

#include <cstdlib>

#include "platform/os_runtime.h"
#include "platform/win32_text.h"

namespace {
void (*endRequested)() = nullptr;

// The system calls this on a thread of its own. For the console's close, a log-off or a
// shut-down it ends the process as soon as this returns, so it waits here while the program
// saves and ends by itself (which ends this thread too), until the system's own time runs out.
BOOL WINAPI OnConsoleEvent(DWORD kind) {
  if (auto hook = endRequested) hook();
  if (kind != CTRL_C_EVENT && kind != CTRL_BREAK_EVENT) Sleep(INFINITE);
  return TRUE;
}
}  // namespace

void OsCatchEndRequests(void (*onEnd)()) {
  endRequested = onEnd;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool OsLocalTime(std::time_t when, std::tm& local) {
  return localtime_s(&local, &when) == 0;
}

std::string OsEnvironmentPath(const char* name) {
  const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
  return value ? Utf8FromWide(value) : std::string();
}
