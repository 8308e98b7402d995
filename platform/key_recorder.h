// VELUNOR_RECORD: the keys that enter the keyboard buffer and the script's shots, written as
// an input script that replays the session: it starts with the run's seed and command line.
// Every key has a whole millisecond of program time, so the waits are exact.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_script.h"

void RecorderOpen(const char* path, uint64_t seed, const std::vector<std::string>& arguments);
void RecordKeystroke(uint64_t at, ScriptKey key);
void RecordShot(uint64_t at, const std::string& file);
void RecorderClose();
// The script's args line for a command line. An argument the line cannot hold as a word
// (empty, with a blank or a line end, no UTF-8, or a leading #) is left out: the start-up
// reads only no_intro and numbers, so it ignores such an argument anyway.
std::string ArgumentsLine(const std::vector<std::string>& arguments);
