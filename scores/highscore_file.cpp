// velunor.his: loading at start, the save at the end and the reset to the defaults.
#include <string>

#include "base/fatal_error.h"
#include "platform/cp437.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "scores/highscore_entry.h"
#include "scores/highscore_record.h"

namespace {

constexpr int kNotFound = 2;

// The table as velunor.his held it when this program last read or wrote it. What the file
// holds beyond that at the next save came from another copy of the game in the same folder.
HighscoreTableRecord storedTable;

[[noreturn]] void CannotCreate() {
  FatalError(Cp437("Fehler bei öffnen einer neuen Datei"));
}

void SaveAtEmergencyExit() {
  SaveHighscores();
}

bool SameEntry(const HighscoreTableRecord& a, int i, const HighscoreTableRecord& b, int j) {
  return a.Scores[i] == b.Scores[j] && a.Levels[i] == b.Levels[j] &&
         a.Names[i].Text() == b.Names[j].Text() && a.Comments[i].Text() == b.Comments[j].Text();
}

// Results that another copy of the game saved while this one ran join the table by score, as
// a new result of this copy would; without this, the copy that saves last would silently
// drop them. A file that cannot be read whole adds nothing.
void MergeOtherCopiesEntries() {
  DosFile file;
  if (FileOpenRead(file, kHighscoreFileName) != 0) return;
  uint8_t image[kHighscoreFileBytes];
  const size_t got = FileReadBlock(file, image, sizeof image);
  FileClose(file);
  if (got != sizeof image) return;
  const HighscoreTableRecord ours = HighscoreTable;
  DecodeHighscoreTable(image);
  const HighscoreTableRecord onDisk = HighscoreTable;
  HighscoreTable = ours;
  bool known[kHighscoreSlots + 1] = {};
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    bool found = false;
    for (int k = 1; k <= kHighscorePlaces && !found; ++k)
      if (!known[k] && SameEntry(onDisk, place, storedTable, k)) known[k] = found = true;
    if (found) continue;
    HighscoreTable.Names[kHighscoreSlots] = onDisk.Names[place];
    HighscoreTable.Comments[kHighscoreSlots] = onDisk.Comments[place];
    HighscoreTable.Levels[kHighscoreSlots] = onDisk.Levels[place];
    HighscoreTable.Scores[kHighscoreSlots] = onDisk.Scores[place];
    RaiseSpareEntry();
  }
}

void WriteTable(bool mergeOtherCopies) {
  // Creating velunor.his anew over a write-protected file fails; the replacement must fail
  // the same way, although renaming over it would succeed.
  DosFile existing;
  const int protection = FileOpenExisting(existing, kHighscoreFileName);
  if (protection == 0) {
    FileClose(existing);
  } else if (protection != kNotFound) {
    CannotCreate();
  }

  FolderLock();
  if (mergeOtherCopies) MergeOtherCopiesEntries();
  uint8_t image[kHighscoreFileBytes];
  EncodeHighscoreTable(image);
  const int error = FileReplace(kHighscoreFileName, image, sizeof image);
  FolderUnlock();
  if (error != 0) CannotCreate();
  storedTable = HighscoreTable;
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
  storedTable = HighscoreTable;
  // The insertion with a score of 0 enters nothing but puts any stored order right.
  EnterHighscore(0);
  HighscoresLoaded = true;
  SetEmergencyExitHook(SaveAtEmergencyExit);
}

void SaveHighscores() {
  WriteTable(true);
}

// The reset replaces the table at once, whatever another copy saved before it.
void ResetHighscores() {
  SetDefaultHighscores();
  WriteTable(false);
}
