// The narrow seam between the platform services and the display backends (headless or the
// SDL2 window). Only backend.cpp knows which backend runs; the clock, ReadKey and the ending of
// the program call it through what it sets at its start (clock_alarm.h, keyboard_internal.h,
// runtime_internal.h), so each of them sits below it.
#pragma once
#include <cstdint>

#include "platform/input_script.h"

enum class VideoMode { kHeadless, kWindow };

// Called by PlatformInit and the test set-up only. endsByItself: a headless run ends 60 s of
// program time after the script (exit code 3).
void StartBackend(VideoMode mode, const InputScript& script, bool endsByItself);
// Puts a new script in place whose time 0 is the given program time.
void ReplaceScriptForTests(const InputScript& script, uint64_t start);
// Whether the display can show the graphics mode (initgraph asks).
bool BackendGraphicsAvailable();
