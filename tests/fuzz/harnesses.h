// One harness a reader of outside input. The libFuzzer targets call them with every input, and
// the fault tests replay tests/corpus through the same functions, so a crash once found stays
// found. A harness never lets the program end: inputs that would end it by design (a highscore
// file shorter than its record) are skipped. A broken promise aborts with a message.
#pragma once
#include <cstddef>
#include <cstdint>

// Once before the first input: a scratch folder of its own holding copies of the game files,
// made current, the headless platform in graphics mode, and no fsync on a save.
void FuzzSetUp();

// The bytes are velunor.his: load, check the table, save, load again.
void FuzzHighscoreFile(const uint8_t* data, size_t size);
// The same, then the Hall of Fame shows the table: every damaged text drawn. Slow, so only the
// corpus replay runs it; the fuzzer spends its time in the reader.
void FuzzHighscoreFileShown(const uint8_t* data, size_t size);
// The bytes are an input script: parse it, and every key must come back from its recorded word.
void FuzzInputScript(const uint8_t* data, size_t size);
// The bytes describe a damaged velunor.dat (see harnesses.cpp) and the reader to run on it.
void FuzzResourceFile(const uint8_t* data, size_t size);
// The bytes are velunor.doc, compared with the stored documentation.
void FuzzDocumentation(const uint8_t* data, size_t size);

// The layout of a resource file input, for the seed corpus and the fault tests.
enum class ResourceReader : uint8_t {
  kPicture,        // ShowPicture, picture and fade from the argument byte
  kLogo,           // ShowLogo
  kTitleReveal,    // RevealTitlePicture
  kGameData,       // InitGameData's reads, then every cell image drawn and every stone played
  kDocumentation,  // DocumentationDiffers against an intact velunor.doc
};
constexpr size_t kResourceInputHeader = 8;  // reader, argument, length (3 bytes), patch offset (3)
