// Inside the platform: the program time at which the clock must call the backend again.
#pragma once
#include <cstdint>
#include <limits>

// A program time the clock never reaches: an alarm set to it never rings.
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// The next advance that reaches this time calls the alarm's handler; 0 rings at once.
void SetClockAlarm(uint64_t at);
// The backend, which fires what has become due, sets itself as the handler at its start; before
// that the alarm calls nothing.
void SetClockAlarmHandler(void (*handler)(uint64_t now));
