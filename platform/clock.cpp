// The program clock. Delays, keyboard polls and retrace waits advance it; nothing else does.
// After an advance that reaches the alarmAt the backend fires what has become due (scripted
// keys, real keys, repeats) and, in the window, lets real time catch up.
#include "platform/clock.h"

#include "platform/clock_alarm.h"

namespace {
void (*alarmHandler)(uint64_t now) = nullptr;
}  // namespace

namespace clock_detail {
uint64_t now = 0;
std::atomic<uint64_t> alarmAt{0};

void AlarmReached() {
  if (alarmHandler) alarmHandler(now);
}
}  // namespace clock_detail

using clock_detail::alarmAt;
using clock_detail::now;

void SetClockAlarmHandler(void (*handler)(uint64_t now)) {
  alarmHandler = handler;
}

void SetClockAlarm(uint64_t at) {
  alarmAt.store(at, std::memory_order_relaxed);
}

uint64_t ProgramMicros() {
  return now;
}

void Delay(unsigned ms) {
  if (ms == 0) return;
  AdvanceMicros(uint64_t{ms} * 1000);
}

// Retraces come 70 times a second of program time; the next one is the first boundary of
// k / 70 s strictly after now.
void WaitRetrace() {
  const uint64_t next = (now * 70 / 1000000 + 1);
  const uint64_t at = (next * 1000000 + 69) / 70;
  AdvanceMicros(at - now);
}

void ResetClockForTests() {
  now = 0;
  alarmAt.store(0, std::memory_order_relaxed);
}
