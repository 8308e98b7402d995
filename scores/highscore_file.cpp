// velunor.his: loading at start, the save at the end and the reset to the defaults.
#include <cstdio>
#include <string>

#include "base/fatal_error.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "scores/highscore_entry.h"
#include "scores/highscore_record.h"

namespace {

constexpr int kNotFound = 2;

// The table is written here first and put in place of velunor.his only once it is complete,
// so a crash or a full disk during the save leaves the previous table intact.
const std::string kNewFileName = std::string(kHighscoreFileName) + ".new";

[[noreturn]] void CannotCreate() {
  FatalError(Cp437("Fehler bei öffnen einer neuen Datei"));
}

void SaveAtEmergencyExit() {
  SaveHighscores();
}

}  // namespace

void LoadHighscores() {
  DosFile file;
  if (FileOpenExisting(file, kHighscoreFileName) != 0) {
    ResetHighscores();
    const int error = FileOpenExisting(file, kHighscoreFileName);
    if (error != 0) RunTimeError(error);
  }
  // A shorter file stops the program in the read; a longer one gives its first record.
  uint8_t image[kHighscoreFileBytes];
  FileReadExact(file, image, sizeof image);
  FileClose(file);
  DecodeHighscoreTable(image);
  // The insertion with a score of 0 enters nothing but puts any stored order right.
  EnterHighscore(0);
  HighscoresLoaded = true;
  SetEmergencyExitHook(SaveAtEmergencyExit);
}

void SaveHighscores() {
  // Creating velunor.his anew over a write-protected file fails; the replacement must fail
  // the same way, although renaming over it would succeed.
  DosFile existing;
  const int protection = FileOpenExisting(existing, kHighscoreFileName);
  if (protection == 0) {
    FileClose(existing);
  } else if (protection != kNotFound) {
    CannotCreate();
  }

  uint8_t image[kHighscoreFileBytes];
  EncodeHighscoreTable(image);
  DosFile file;
  if (FileCreate(file, kNewFileName.c_str()) != 0) CannotCreate();
  FileWrite(file, image, sizeof image);
  FileFlush(file);
  FileClose(file);
  FileRename(kNewFileName.c_str(), kHighscoreFileName);
}

void ResetHighscores() {
  SetDefaultHighscores();
  SaveHighscores();
}
