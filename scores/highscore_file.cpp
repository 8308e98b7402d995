// velunor.his: loading at start, the save at the end and the reset to the defaults.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/fatal_error.h"
#include "platform/cp437.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "scores/highscore_entry.h"
#include "scores/highscore_record.h"

namespace {

constexpr int kNotFound = 2;
// Rounds of a save that keeps finding other copies' tables in its way; each round is one
// more copy that saved meanwhile, so this is never reached in play.
constexpr int kMergeRounds = 100;

// The table as velunor.his held it when this program last read or wrote it. What the file
// holds beyond that at the next save came from another copy of the game in the same folder.
HighscoreTableRecord storedTable;

[[noreturn]] void CannotCreate() {
  FatalError(Cp437("Fehler bei öffnen einer neuen Datei"));
}

void SaveAtEmergencyExit() {
  SaveHighscores();
}

// How often each entry (name, comment, level and score alike) stands in places 1 to 10.
using EntryCounts = std::map<std::tuple<std::string, std::string, int, int32_t>, int>;

EntryCounts CountEntries(const HighscoreTableRecord& table) {
  EntryCounts counts;
  for (int place = 1; place <= kHighscorePlaces; ++place)
    ++counts[{table.Names[place].Text(), table.Comments[place].Text(), table.Levels[place],
              table.Scores[place]}];
  return counts;
}

// Entries this copy has seen in a table of the file or put there itself. Two tables that hold
// the same entry once hold one result, which reached both: the most of any table counts.
void Remember(EntryCounts& known, const HighscoreTableRecord& table) {
  for (const auto& [entry, count] : CountEntries(table))
    known[entry] = std::max(known[entry], count);
}

// The table a file image holds; false when it is not a whole record.
bool TableOfImage(const std::vector<uint8_t>& image, HighscoreTableRecord& table) {
  if (image.size() < static_cast<size_t>(kHighscoreFileBytes)) return false;
  const HighscoreTableRecord ours = HighscoreTable;
  DecodeHighscoreTable(image.data());
  table = HighscoreTable;
  HighscoreTable = ours;
  return true;
}

// Results that another copy of the game saved while this one ran join the table by score, as
// a new result of this copy would; without this, the copy that saves last would silently
// drop them. The entries of `found` that `known` holds are not new: this copy has them, or
// pushed them out on purpose. Returns whether any entry won a place.
bool MergeNewEntries(const HighscoreTableRecord& found, const EntryCounts& known) {
  EntryCounts matched;
  bool changed = false;
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    const EntryCounts::key_type entry{found.Names[place].Text(), found.Comments[place].Text(),
                                      found.Levels[place], found.Scores[place]};
    const auto was = known.find(entry);
    if (was != known.end() && matched[entry] < was->second) {
      ++matched[entry];
      continue;
    }
    HighscoreTable.Names[kHighscoreSlots] = found.Names[place];
    HighscoreTable.Comments[kHighscoreSlots] = found.Comments[place];
    HighscoreTable.Levels[kHighscoreSlots] = found.Levels[place];
    HighscoreTable.Scores[kHighscoreSlots] = found.Scores[place];
    changed = RaiseSpareEntry() <= kHighscorePlaces || changed;
  }
  return changed;
}

// Read, merge, replace. The lock keeps other copies out while it is held, but a copy stopped
// in its save keeps it for ever and some file systems have none, so the save also holds
// without it: whatever table the new one took the place of is looked at, and when it held
// entries this copy had not seen (another copy saved in between), they join and the table
// goes in again. Every table that ever stood in the file reaches the last one so.
// Returns 0 or the error of a table that could not be put in place.
int SaveMergingOtherCopies() {
  EntryCounts known = CountEntries(storedTable);
  HighscoreTableRecord found;
  DosFile file;
  if (FileOpenRead(file, kHighscoreFileName) == 0) {
    std::vector<uint8_t> current(kHighscoreFileBytes);
    current.resize(FileReadBlock(file, current.data(), current.size()));
    FileClose(file);
    if (TableOfImage(current, found)) {
      MergeNewEntries(found, known);
      Remember(known, found);
    }
  }
  for (int round = 0; round < kMergeRounds; ++round) {
    uint8_t image[kHighscoreFileBytes];
    EncodeHighscoreTable(image);
    std::vector<uint8_t> before;
    if (const int error = FileExchange(kHighscoreFileName, image, sizeof image, before))
      return error;
    Remember(known, HighscoreTable);
    if (!TableOfImage(before, found) || !MergeNewEntries(found, known)) return 0;
    Remember(known, found);
  }
  return 0;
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

  if (FolderLock()) RemoveLeftovers(kHighscoreFileName);
  int error;
  if (mergeOtherCopies) {
    error = SaveMergingOtherCopies();
  } else {
    uint8_t image[kHighscoreFileBytes];
    EncodeHighscoreTable(image);
    error = FileReplace(kHighscoreFileName, image, sizeof image);
  }
  // Unlocked first: the fatal error's last page may stay for a long time.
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
