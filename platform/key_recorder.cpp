/*
 * Writes keystrokes to a file as script commands, with a wait where time has passed; without an
 * open file, recording and closing do nothing.
 */
#include "platform/key_recorder.h"

#include <cstdio>
#include <string>

#include "platform/side_file.h"

namespace {
FILE* record = nullptr;
uint64_t recordedUntil = 0;
}  // namespace

void RecorderOpen(const char* path) {
  std::string why;
  record = OpenSideFile(path, why);
  if (!record) {
    std::fprintf(stderr, "velunor: cannot write the record %s: %s\n", path, why.c_str());
    return;
  }
  std::fputs("# Keys of a VELUNOR session: replay with VELUNOR_INPUT and the same VELUNOR_SEED.\n",
             record);
  recordedUntil = 0;
}

void RecordKeystroke(uint64_t at, ScriptKey key) {
  if (!record) return;
  if (at > recordedUntil) {
    std::fprintf(record, "wait %llu\n",
                 static_cast<unsigned long long>((at - recordedUntil) / 1000));
    // Only the whole milliseconds written are counted, so the rest carries over: keys at 2500 and
    // 3000 give waits of 2 and 1.
    recordedUntil += (at - recordedUntil) / 1000 * 1000;
  }
  std::fprintf(record, "%s\n", ScriptCommandForKey(key).c_str());
  // Flushed after each key, so an abrupt end keeps the earlier ones.
  std::fflush(record);
}

void RecorderClose() {
  if (!record) return;
  std::fclose(record);
  record = nullptr;
}
