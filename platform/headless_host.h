// The headless backend: no window, the screen only in memory, a clock that never sleeps and
// the input script as the only keyboard. backend.cpp drives it whenever no window is open.
#pragma once
#include <cstdint>

// endsByItself: a real run ends 60 s of program time after its script; test runs never do.
void HeadlessHostStart(bool endsByItself);
// The program time at which the run ends by itself for a script that ends at scriptEnd;
// kNever (clock_alarm.h) when it does not.
uint64_t HeadlessRunEnd(uint64_t scriptEnd);
// Nothing more can bring a key: "velunor: input script ended" and exit code 3.
[[noreturn]] void HeadlessScriptEnded();
// A key wait: only the script can bring a key, so the clock jumps to its next command at
// scriptDue (kNever: none) or to the end of the run; with neither the run ends.
void HeadlessWaitForKey(uint64_t now, uint64_t scriptDue, uint64_t scriptEnd);
