// Starting the backend; called by PlatformInit and the test set-up only.
#pragma once
#include <cstdint>

#include "platform/backend.h"
#include "platform/input_script.h"

// endsByItself: a headless run ends 60 s of program time after the script (exit code 3).
void StartBackend(VideoMode mode, const InputScript& script, bool endsByItself,
                  const char* recordPath);
// Puts a new script in place whose time 0 is the given program time.
void ReplaceScriptForTests(const InputScript& script, uint64_t start);
