#include "tests/fuzz/harnesses.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "game/playfield.h"
#include "game/row_removal.h"
#include "game/stones.h"
#include "gfx/intro.h"
#include "gfx/palette.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input_script.h"
#include "platform/key_recorder.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/resource_regions.h"
#include "platform/runtime.h"
#include "scores/highscore_record.h"
#include "scores/highscores.h"
#include "shell/run_sequence.h"
#include "shell/startup_checks.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kDocumentationFileName = "velunor.doc";

void Check(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "fuzz harness: broken: %s\n", promise);
  std::fflush(stderr);
  std::abort();
}

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const char* name, const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(name, "wb");
  Check(out != nullptr, "the scratch folder takes files");
  if (size > 0) Check(std::fwrite(data, 1, size, out) == size, "the scratch file is written");
  std::fclose(out);
}

// velunor.dat as built, kept in memory; the resource harness writes damaged copies of it.
Bytes& IntactResourceFile() {
  static Bytes bytes;
  return bytes;
}

// The documentation region decoded: the velunor.doc that the start-up writes.
Bytes StoredDocumentation() {
  const Bytes& data = IntactResourceFile();
  Bytes text;
  for (uint32_t i = 0; i < kDocumentationBytes && kDocumentationOffset + i < data.size(); ++i)
    text.push_back(static_cast<uint8_t>(255 - data[kDocumentationOffset + i]));
  return text;
}

// Only the resource harness damages velunor.dat; the others put the intact file back first.
bool resourceFileDamaged = false;

void RestoreResourceFile() {
  if (!resourceFileDamaged) return;
  const Bytes& data = IntactResourceFile();
  WriteAll(kResourceFileName, data.data(), data.size());
  resourceFileDamaged = false;
}

bool FileExists(const char* name) {
  return fs::exists(fs::symlink_status(name));
}

// What DocumentationDiffers must answer, worked out independently of it.
bool ExpectedDifference(const Bytes& document, const Bytes& resource, uint32_t offset,
                        uint32_t length) {
  const size_t available = resource.size() > offset ? resource.size() - offset : 0;
  const size_t n = std::min<size_t>(length, available);
  if (document.size() < n) return true;
  for (size_t i = 0; i < n; ++i)
    if (document[i] != static_cast<uint8_t>(255 - resource[offset + i])) return true;
  return false;
}

void CheckDocumentationComparison(const Bytes& document, const Bytes& resource) {
  WriteAll(kDocumentationFileName, document.data(), document.size());
  const bool expected =
      ExpectedDifference(document, resource, kDocumentationOffset, kDocumentationBytes);
  const bool differs =
      DocumentationDiffers(kDocumentationOffset, kDocumentationBytes, kDocumentationFileName);
  Check(differs == expected, "DocumentationDiffers compares the stored bytes complemented");
  Check(FileExists(kDocumentationFileName) == !differs, "a differing velunor.doc is deleted");
}

// The game data as InitGameData reads them, then put to use: every cell image drawn, every
// stone kind placed, dropped, settled and its rows removed, and the field drawn.
void PlayGameData() {
  InitGameData();
  GameOptions.stoneKinds = 14;
  for (uint8_t kind = 1; kind <= 14; ++kind) {
    DrawCell(1, 1, kind);
    DrawCell(2, 1, static_cast<uint8_t>(kFallingOffset + kind));
  }
  for (uint8_t kind = 1; kind <= 14; ++kind)
    for (uint8_t orientation = 1; orientation <= 4; ++orientation) {
      liveField = blankField;
      const auto column = static_cast<uint8_t>((GameOptions.fieldWidth - 8) / 2);
      if (PlaceNewStone(kind, orientation, column, 1)) continue;
      while (MoveStone(Direction::Down)) {
      }
      SettleStone();
      RemoveFullRows();
    }
  DrawField(false);
  FileClose(ResourceFile);
}

uint32_t Read24(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16;
}

}  // namespace

void FuzzSetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string folder = (fs::temp_directory_path() / "velunor-fuzz-XXXXXX").string();
  Check(mkdtemp(folder.data()) != nullptr, "a scratch folder can be made");
  for (const char* name : {kResourceFileName, kDriverFileName})
    fs::copy_file(fs::path(VELUNOR_GAME_DIR) / name, fs::path(folder) / name);
  fs::current_path(folder);
  // The folder goes with the process, however many of them the corpus replay starts.
  static std::string scratch;
  scratch = folder;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  });
  IntactResourceFile() = ReadAll(kResourceFileName);
  Check(IntactResourceFile().size() > kIntegrityRecordOffset, "the built velunor.dat is whole");
  PlatformInitHeadlessForTests();
  SkipFileSyncForTests(true);
  DelayFactor = 0;
  StartGraphics();
  Check(graphresult() == grOk, "the headless graphics open");
}

void FuzzHighscoreFile(const uint8_t* data, size_t size) {
  // A shorter file stops the program with "Runtime error 100", as designed: not for a harness.
  if (size < static_cast<size_t>(kHighscoreFileBytes)) return;
  RestoreResourceFile();
  ClearKeyboardForTests();
  WriteAll(kHighscoreFileName, data, size);
  HighscoreTable = {};
  LoadHighscores();

  std::vector<int32_t> stored(1, 0);  // the spare slot receives the score 0 of the sorting pass
  for (int place = 0; place < kHighscorePlaces; ++place) {
    uint32_t score = 0;
    for (int byte = 0; byte < 4; ++byte)
      score |= uint32_t{data[kScoresOffset + 4 * place + byte]} << (8 * byte);
    stored.push_back(static_cast<int32_t>(score));
  }
  std::vector<int32_t> loaded;
  for (int slot = 1; slot <= kHighscoreSlots; ++slot) {
    Check(HighscoreTable.Names[slot].length <= kNameLength, "a name stays within its field");
    Check(HighscoreTable.Comments[slot].length <= kCommentLength,
          "a comment stays within its field");
    loaded.push_back(HighscoreTable.Scores[slot]);
  }
  Check(std::is_sorted(loaded.rbegin(), loaded.rend()), "the loaded table is sorted by score");
  std::sort(stored.begin(), stored.end());
  std::sort(loaded.begin(), loaded.end());
  Check(stored == loaded, "loading only reorders the stored scores");

  uint8_t first[kHighscoreFileBytes];
  EncodeHighscoreTable(first);
  SaveHighscores();
  const Bytes saved = ReadAll(kHighscoreFileName);
  Check(saved == Bytes(first, first + kHighscoreFileBytes), "the save writes the 407-byte table");
  Check(!FileExists("velunor.his.new"), "the save leaves no half-written file");

  // A sorted table loads as it was saved. Only negative scores, which no game makes, let the
  // score 0 of the next sorting pass climb again.
  const int32_t lowestPlace = HighscoreTable.Scores[kHighscorePlaces];
  HighscoreTable = {};
  LoadHighscores();
  uint8_t second[kHighscoreFileBytes];
  EncodeHighscoreTable(second);
  if (lowestPlace >= 0) {
    const int spareScore = kScoresOffset + 4 * kHighscorePlaces;
    std::memset(first + spareScore, 0, 4);
    std::memset(second + spareScore, 0, 4);
    Check(std::memcmp(first, second, kHighscoreFileBytes) == 0,
          "a saved table loads back unchanged");
  }
}

void FuzzHighscoreFileShown(const uint8_t* data, size_t size) {
  if (size < static_cast<size_t>(kHighscoreFileBytes)) return;
  FuzzHighscoreFile(data, size);
  // Every damaged text on screen, and the screen under the display put back.
  const Bytes before(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight);
  // The key comes once the display is open: opening a window empties the keyboard.
  Check(*LoadInputScriptForTests("wait 50\nkey Space\n") == 0, "the key script parses");
  ShowHallOfFame();
  const Bytes after(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight);
  Check(before == after, "the Hall of Fame puts the screen under it back");
  LoadInputScriptForTests("");
  ClearKeyboardForTests();
}

void FuzzInputScript(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  InputScript script;
  std::string error;
  if (!ParseInputScript(text, script, error)) {
    Check(error.rfind("line ", 0) == 0, "a refused script names its line");
    return;
  }
  if (script.args) {
    // A record writes the command line in force this way; what it writes must read back as
    // written. (It leaves out words it cannot hold, as one that a \r parts from the # that
    // starts it, which only a comment may start after a blank.)
    const std::string line = ArgumentsLine(*script.args);
    InputScript replay;
    std::string replayError;
    Check(ParseInputScript(line, replay, replayError) && replay.args &&
              ArgumentsLine(*replay.args) == line,
          "a recorded command line replays as the same one");
  }
  uint64_t last = 0;
  for (const ScriptEvent& event : script.events) {
    Check(event.at >= last && event.at <= script.end, "commands keep their order in time");
    last = event.at;
    Check(event.shot.empty() || event.keys.empty(), "a shot presses no key");
    for (const ScriptKey& key : event.keys) {
      // The recorder writes this word for the key; replayed, it must press the same key.
      InputScript replay;
      std::string replayError;
      Check(ParseInputScript(ScriptCommandForKey(key), replay, replayError),
            "a recorded key parses");
      Check(replay.events.size() == 1 && replay.events[0].keys.size() == 1,
            "a recorded key is one keystroke");
      const ScriptKey again = replay.events[0].keys[0];
      Check(again.character == key.character && (key.character != 0 || again.scan == key.scan),
            "a recorded key replays as the same key");
    }
  }
}

// Input: reader, argument, the file's length (24 bits; beyond the file means whole), an offset
// (24 bits), then bytes written over the file from that offset on.
void FuzzResourceFile(const uint8_t* data, size_t size) {
  if (size < kResourceInputHeader) return;
  const Bytes& intact = IntactResourceFile();
  const auto reader = static_cast<ResourceReader>(data[0] % 5);
  const uint8_t argument = data[1];
  const size_t length = std::min<size_t>(Read24(data + 2), intact.size());
  const size_t at = Read24(data + 5);
  Bytes damaged(intact.begin(), intact.begin() + static_cast<ptrdiff_t>(length));
  for (size_t i = kResourceInputHeader; i < size && at + i - kResourceInputHeader < length; ++i)
    damaged[at + i - kResourceInputHeader] = data[i];
  WriteAll(kResourceFileName, damaged.data(), damaged.size());
  resourceFileDamaged = true;
  ClearKeyboardForTests();

  switch (reader) {
    case ResourceReader::kPicture:
      ShowPicture(static_cast<uint8_t>(1 + argument % kPictureCount), argument >= 128 ? 1 : 0);
      break;
    case ResourceReader::kLogo:
      ShowLogo();
      break;
    case ResourceReader::kTitleReveal:
      RevealTitlePicture();
      break;
    case ResourceReader::kGameData:
      PlayGameData();
      break;
    case ResourceReader::kDocumentation:
      CheckDocumentationComparison(StoredDocumentation(), damaged);
      break;
  }
}

void FuzzDocumentation(const uint8_t* data, size_t size) {
  RestoreResourceFile();
  CheckDocumentationComparison(Bytes(data, data + size), IntactResourceFile());
}
