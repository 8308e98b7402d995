// Placeholder until the window lands: no display.
#include "platform/window_host.h"

#include <cstdio>

bool WindowHostOpen(const char*) {
  std::fputs("velunor: the window is not available; use VELUNOR_VIDEO=headless\n", stderr);
  return false;
}
uint64_t WindowHostService(uint64_t) { return ~uint64_t{0}; }
void WindowHostClose() {}
