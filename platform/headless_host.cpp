/*
 * Ends a run without a window and jumps the program clock over key waits; the flag set at the
 * start decides whether a run has a timed end.
 */
#include "platform/headless_host.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/clock_alarm.h"
#include "platform/runtime.h"

namespace {
constexpr uint64_t kEndAfterScript = 60'000'000;

bool endRule = false;
}  // namespace

void HeadlessHostStart(bool endsByItself) {
  endRule = endsByItself;
}

uint64_t HeadlessRunEnd(uint64_t scriptEnd) {
  return endRule ? scriptEnd + kEndAfterScript : kNever;
}

void HeadlessScriptEnded() {
  std::fputs("velunor: input script ended\n", stderr);
  ExitProgram(3);
}

void HeadlessWaitForKey(uint64_t now, uint64_t scriptDue, uint64_t scriptEnd) {
  const uint64_t due = scriptDue != kNever ? scriptDue : HeadlessRunEnd(scriptEnd);
  if (due == kNever) HeadlessScriptEnded();
  // A due time already past advances by 0, because the unsigned difference would wrap.
  AdvanceMicros(due > now ? due - now : 0);
}
