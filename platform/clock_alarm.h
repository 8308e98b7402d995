// Inside the platform: the program time at which the clock must call the backend again.
#pragma once
#include <cstdint>

// The next advance that reaches this time calls BackendClockAdvanced; 0 rings at once.
void SetClockAlarm(uint64_t at);
