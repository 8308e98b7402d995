#include "shell/startup_checks.h"

#include <memory>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "console/text_console.h"
#include "gfx/intro.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/integrity.h"
#include "platform/platform.h"
#include "platform/resource_regions.h"
#include "platform/runtime.h"
#include "platform/text_page.h"
#include "shell/command_line.h"

namespace {

constexpr const char* kDocumentationFileName = "velunor.doc";
// Upper limit of the bytes compared, and the size of each of the two buffers.
constexpr uint32_t kComparisonBufferBytes = 50000;
constexpr int kCountColumn = 50;

// Every check line: the label, a pause the user can read it in, the check, the result.
void CheckLabel(const char* label) {
  TextWrite(Cp437(label));
  Delay(500);
}

void CheckResult(const char* result) {
  TextWriteLn(Cp437(result));
}

// Returns whether at least one argument was understood; the others are skipped without a message.
// When several numbers are given, the last one counts.
bool CheckParameters(bool& skipIntro) {
  DelayFactor = 40;
  bool recognised = false;
  for (int i = 1; i <= ArgumentCount(); ++i) {
    const std::string_view argument = Argument(i);
    if (argument == "no_intro") {
      skipIntro = true;
      recognised = true;
    } else if (const auto number = ParseIntegerArgument(argument)) {
      // The low 8 bits remain: 296 gives 40, and -1 gives 255.
      DelayFactor = static_cast<uint8_t>(*number & 0xFF);
      recognised = true;
    }
  }
  return recognised;
}

// The data files are only proven present here. They are opened for reading: an installed
// game keeps them write-protected, and nothing ever writes them.
bool FilePresent(const char* name) {
  DosFile file;
  if (FileOpenRead(file, name) != 0) return false;
  FileClose(file);
  return true;
}

// Tries the graphics mode and goes straight back to text. The screen and cursor are kept around
// the trial so that the result lands right behind its label.
void CheckGraphicsMode() {
  const int column = TextWhereX();
  const int row = TextWhereY();
  SaveTextScreen(1);
  StartGraphics();
  if (graphresult() != grOk) FatalError(Cp437("Grafikmodus MCGA nicht einschaltbar"));
  closegraph();
  CursorOn();
  RestoreTextScreen(1);
  TextGotoXY(column, row);
}

bool ProgramFileUnaltered() {
  DosFile data;
  if (FileOpenRead(data, kResourceFileName) != 0) return false;
  const uint64_t size = FileSize(data);
  std::vector<uint8_t> record;
  // Only a record of its exact size can match: a longer tail is never read into memory.
  if (size > kIntegrityRecordOffset && size - kIntegrityRecordOffset <= kIntegrityRecordBytes) {
    record.resize(size - kIntegrityRecordOffset);
    FileSeek(data, kIntegrityRecordOffset);
    record.resize(FileReadBlock(data, record.data(), record.size()));
  }
  FileClose(data);
  // A program file of another size than the record's, 64 bits of it, is never read: one grown
  // by 4 GiB neither fills the memory nor passes for the original.
  return IntegrityRecordMatchesProgram(record);
}

// Written under a temporary name and put in place whole: another copy starting at the same
// moment finds either no manual or a whole one, never one half-written that it would take
// for altered.
void WriteDocumentation() {
  NewFile documentation;
  if (const int error = NewFileCreate(documentation, kDocumentationFileName)) RunTimeError(error);
  DosFile data;
  if (const int error = FileOpenRead(data, kResourceFileName)) RunTimeError(error);
  FileSeek(data, kDocumentationOffset);
  TextWrite(Cp437("Schreibe <VELUNOR.DOC> (       )"));
  const int row = TextWhereY();
  for (uint32_t n = 1; n <= kDocumentationBytes; ++n) {
    uint8_t byte;
    FileReadExact(data, &byte, 1);
    byte = static_cast<uint8_t>(255 - byte);
    // The report of a full disk starts a line of its own instead of running into the count.
    if (!FileWriteAll(documentation.file, &byte, 1)) {
      TextWriteLn();
      RunTimeError(kDosWriteError);
    }
    TextGotoXY(kCountColumn, row);
    TextWriteNumber(n);
  }
  FileClose(data);
  TextWriteLn();
  NewFilePlace(documentation);
}

// Whether the open file does not begin with the stored text, as far as velunor.dat holds it.
bool Differs(DosFile& file, uint32_t offset, uint32_t length) {
  if (length > kComparisonBufferBytes) length = kComparisonBufferBytes;
  auto fileBytes = std::make_unique<uint8_t[]>(kComparisonBufferBytes);
  auto storedBytes = std::make_unique<uint8_t[]>(kComparisonBufferBytes);
  DosFile data;
  if (const int error = FileOpenRead(data, kResourceFileName)) RunTimeError(error);
  FileSeek(data, offset);
  const size_t fileCount = FileReadBlock(file, fileBytes.get(), length);
  const size_t n = FileReadBlock(data, storedBytes.get(), length);
  bool differs = fileCount < n;
  for (size_t i = 0; i < n && !differs; ++i)
    differs = fileBytes[i] != static_cast<uint8_t>(255 - storedBytes[i]);
  FileClose(data);
  return differs;
}

// The usual case, an intact manual, is told without the folder lock and without changing
// anything, so a copy stopped while it holds the lock holds up no other start.
bool DocumentationIntact() {
  DosFile documentation;
  if (FileOpenExisting(documentation, kDocumentationFileName) != 0) return false;
  const bool intact = !Differs(documentation, kDocumentationOffset, kDocumentationBytes);
  FileClose(documentation);
  return intact;
}

void CheckDocumentation() {
  if (DocumentationIntact()) {
    CheckResult("Vorhanden");
    return;
  }
  // Copies started together take turns: the first writes the manual, the others find it.
  if (FolderLock()) RemoveLeftovers(kDocumentationFileName);
  bool missingOrStale = true;
  DosFile documentation;
  if (FileOpenExisting(documentation, kDocumentationFileName) == 0) {
    FileClose(documentation);
    missingOrStale =
        DocumentationDiffers(kDocumentationOffset, kDocumentationBytes, kDocumentationFileName);
  }
  if (missingOrStale) {
    WriteDocumentation();
  } else {
    CheckResult("Vorhanden");
  }
  FolderUnlock();
}

}  // namespace

bool DocumentationDiffers(uint32_t offset, uint32_t length, const std::string& name) {
  DosFile file;
  if (const int error = FileOpenExisting(file, name.c_str())) RunTimeError(error);
  const bool differs = Differs(file, offset, length);
  // Never a manual that another copy has put in place since this one was opened.
  if (differs) FileEraseIfSame(file, name.c_str());
  FileClose(file);
  return differs;
}

void RunStartupChecks() {
  SetBreakCheck(false);
  registerbgifont(nullptr);
  TextColor(ColorMap[7]);
  CursorOn();

  TextWriteLn(Cp437("VELUNOR 1.0 - ein Fallstein-Spiel, erdacht und geschrieben vom VELUNOR-Team"));
  TextWriteLn(Cp437("Hergestellt von VELUNOR Software, 2026"));
  TextWriteLn();

  bool skipIntro = false;
  CheckLabel("Überprüfe Parameter   : ");
  CheckResult(CheckParameters(skipIntro) ? "O.K." : "Keine Parameter");

  CheckLabel("Suche BGI-Treiber     : ");
  if (!FilePresent(kDriverFileName)) FatalError(Cp437("BGI-Treiber ist nicht vorhanden"));
  CheckResult("Vorhanden");

  CheckLabel("Überprüfe Grafikmodus : ");
  CheckGraphicsMode();
  CheckResult("O.K.");

  CheckLabel("Suche <VELUNOR.DAT>   : ");
  if (!FilePresent(kResourceFileName))
    FatalError(Cp437("Hauptdatei <VELUNOR.DAT> ist nicht vorhanden"));
  CheckResult("Vorhanden");

  CheckLabel("Suche nach Link-Viren : ");
  if (!ProgramFileUnaltered())
    FatalError(Cp437("!!! ACHTUNG !!! - Die EXE-Datei wurde verändert - Gefahr eines Virus"));
  CheckResult("Checksumme O.K.");

  CheckLabel("Suche <VELUNOR.DOC>   : ");
  CheckDocumentation();

  // Replaces the page saved by the graphics trial, now with all results on it. This and the cursor
  // position must be taken before TextClear wipes the list.
  SaveTextScreen(1);
  Delay(1000);
  CursorOff();
  SavedCursorColumn = static_cast<uint8_t>(TextWhereX());
  SavedCursorRow = static_cast<uint8_t>(TextWhereY());
  TextClear();
  Delay(200);

  if (skipIntro) {
    StartGraphics();
  } else {
    RunIntro();
  }
}
