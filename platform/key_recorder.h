// VELUNOR_RECORD: the keys that enter the keyboard buffer, written as an input script that
// replays the session. Every key has a whole millisecond of program time, so the waits are
// exact.
#pragma once
#include <cstdint>

#include "platform/input_script.h"

void RecorderOpen(const char* path);
void RecordKeystroke(uint64_t at, ScriptKey key);
void RecorderClose();
