/*
 * Writes a session as an input script while it runs. Opening puts the seed and the command line at
 * the top; each key or shot then writes the wait since the last recorded time, followed by its own
 * line. Without an open file, recording and closing do nothing.
 */
#include "platform/key_recorder.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/side_file.h"

namespace {
FILE* record = nullptr;
uint64_t recordedUntil = 0;

// What the script reader reads back as this one word.
bool ScriptWord(const std::string& word) {
  return !word.empty() && word[0] != '#' && ValidUtf8(word) &&
         word.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

void WaitUntil(uint64_t at) {
  if (at <= recordedUntil) return;
  // Only whole milliseconds are written and counted, so a remainder carries over: from 0, a key at
  // 2500 writes "wait 2" and leaves 2000, and one at 5000 then writes "wait 3".
  std::fprintf(record, "wait %llu\n", static_cast<unsigned long long>((at - recordedUntil) / 1000));
  recordedUntil += (at - recordedUntil) / 1000 * 1000;
}
}  // namespace

std::string ArgumentsLine(const std::vector<std::string>& arguments) {
  std::string line = "args";
  for (const std::string& argument : arguments)
    if (ScriptWord(argument)) line += " " + argument;
  return line;
}

void RecorderOpen(const char* path, uint64_t seed, const std::vector<std::string>& arguments) {
  std::string why;
  record = OpenSideFile(path, why);
  if (!record) {
    std::fprintf(stderr, "velunor: cannot write the record %s: %s\n", path, why.c_str());
    return;
  }
  std::fprintf(record,
               "# Keys of a VELUNOR session: VELUNOR_INPUT=FILE replays it with the seed and the\n"
               "# command line below (VELUNOR_SEED and arguments given to the program win).\n"
               "seed %llu\n%s\n",
               static_cast<unsigned long long>(seed), ArgumentsLine(arguments).c_str());
  std::fflush(record);
  recordedUntil = 0;
}

void RecordKeystroke(uint64_t at, ScriptKey key) {
  if (!record) return;
  WaitUntil(at);
  std::fprintf(record, "%s\n", ScriptCommandForKey(key).c_str());
  // Flushed after each key, so the lines so far reach the file even if the program ends without
  // closing it.
  std::fflush(record);
}

void RecordShot(uint64_t at, const std::string& file) {
  if (!record) return;
  WaitUntil(at);
  std::fprintf(record, "shot %s\n", file.c_str());
  std::fflush(record);
}

void RecorderClose() {
  if (!record) return;
  std::fclose(record);
  record = nullptr;
}
