// The ten best results, their file velunor.his, the Hall of Fame and the highscore menu.
#pragma once
#include <cstdint>
#include <string>

constexpr int kHighscorePlaces = 10;
constexpr int kHighscoreSlots = 11;  // place 11 is the spare slot of the insertion
constexpr int kNameLength = 10;
constexpr int kCommentLength = 20;
constexpr int kHighscoreFileBytes = 407;
constexpr const char* kHighscoreFileName = "velunor.his";

// A length-prefixed string field as stored on disk.
template <int N>
struct FieldString {
  uint8_t length = 0;
  uint8_t chars[N] = {};
  std::string Text() const;            // within the field, never beyond it
  void Assign(const std::string& text);  // cut to the field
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

void LoadHighscores();
void SaveHighscores();
void ResetHighscores();
void ShowHallOfFame();
void HighscoreMenu();
