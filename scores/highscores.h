// The ten best results, their file velunor.his, the Hall of Fame and the highscore menu.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

constexpr int kHighscorePlaces = 10;
constexpr int kHighscoreSlots = 11;  // place 11 is the spare slot of the insertion
constexpr int kNameLength = 10;
constexpr int kCommentLength = 20;
constexpr int kHighscoreFileBytes = 407;
constexpr const char* kHighscoreFileName = "velunor.his";

// A length-prefixed CP437 string field as stored on disk. The length never exceeds the field:
// a damaged length byte is clamped when the file is read.
template <int N>
struct FieldString {
  uint8_t length = 0;
  uint8_t chars[N] = {};

  // The text within the field, never beyond it.
  std::string Text() const {
    return std::string(reinterpret_cast<const char*>(chars), std::min<int>(length, N));
  }
  // Cut to the field; the bytes after the text are cleared so the file holds no stale text.
  void Assign(const std::string& text) {
    length = static_cast<uint8_t>(std::min<size_t>(text.size(), N));
    std::fill(chars, chars + N, uint8_t{0});
    std::copy(text.begin(), text.begin() + length, chars);
  }
};

struct HighscoreTableRecord {
  FieldString<kNameLength> Names[kHighscoreSlots + 1];  // index 1..11
  int32_t Scores[kHighscoreSlots + 1] = {};
  uint8_t Levels[kHighscoreSlots + 1] = {};
  FieldString<kCommentLength> Comments[kHighscoreSlots + 1];
};

extern HighscoreTableRecord HighscoreTable;
// True once LoadHighscores has filled the table (only then may an emergency exit save it).
extern bool HighscoresLoaded;

// Called once by the game-data initialisation: reads velunor.his, creating it with the default
// table when it cannot be opened, and sorts the table.
void LoadHighscores();
// Writes the table to velunor.his. Called by the shutdown and by the emergency exit.
void SaveHighscores();
// The default table, in memory and on disk. Called by LoadHighscores and the highscore menu.
void ResetHighscores();
// Shows the table until a key is pressed; the key stays in the buffer.
void ShowHallOfFame();
// "Highscore-Menü" of the main menu.
void HighscoreMenu();
