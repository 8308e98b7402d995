/*
 * Turns three end signals into one shared hook, and wraps local time and the environment.
 */
#include <csignal>
#include <cstdlib>

#include "platform/os_runtime.h"

namespace {
void (*endRequested)() = nullptr;

void OnSignal(int) {
  if (auto hook = endRequested) hook();
}
}  // namespace

void OsCatchEndRequests(void (*onEnd)()) {
  // Stored before the handlers are installed, so a signal that arrives at once already finds the
  // hook.
  endRequested = onEnd;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
}

bool OsLocalTime(std::time_t when, std::tm& local) {
  return localtime_r(&when, &local) != nullptr;
}

std::string OsEnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}
