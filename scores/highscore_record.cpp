/*
 * Converts the highscore table between memory and its 407-byte file image, and fills it with the
 * default results. Encoding and decoding walk slots 1 to 11 and place each field by its offset
 * plus slot minus one times its size, so neither depends on how the compiler lays out the record.
 * Both work on the global table, so decoding overwrites what it held.
 */
#include "scores/highscore_record.h"

#include "platform/cp437.h"

HighscoreTableRecord HighscoreTable;
bool HighscoresLoaded = false;

namespace {

// One length byte before the text: 11 x 11 name bytes end at 121, 11 x 4 score bytes at 165, 11
// levels at 176, and 11 x 21 comment bytes at 407.
constexpr int kNameFieldBytes = 1 + kNameLength;
constexpr int kCommentFieldBytes = 1 + kCommentLength;

// One line a place; read from place 1 down they are the credit of the makers.
constexpr const char* kDefaultComments[kHighscorePlaces] = {
    "VELUNOR",        "ein Spiel vom",        "VELUNOR-Team", "Idee und Programm:",
    "VELUNOR-Team",   "Grafik und Handbuch:", "VELUNOR-Team", "Danke fürs Spielen",
    "und viel Glück", "für den Rekord!",
};

// On disk the texts of the ten places are complemented; slot 11 is stored as it is.
bool Hidden(int slot) {
  return slot <= kHighscorePlaces;
}

template <int N>
void EncodeField(const FieldString<N>& field, bool hidden, uint8_t* out) {
  out[0] = field.length;
  for (int i = 0; i < N; ++i) {
    const bool withinText = i < field.length;
    out[1 + i] = hidden && withinText ? static_cast<uint8_t>(~field.chars[i]) : field.chars[i];
  }
}

template <int N>
void DecodeField(const uint8_t* in, bool hidden, FieldString<N>& field) {
  // Clamped before the loop, because the length also decides which bytes are complemented back:
  // 200 in a name becomes 10.
  field.length = in[0] > N ? N : in[0];
  for (int i = 0; i < N; ++i) {
    const bool withinText = i < field.length;
    field.chars[i] = hidden && withinText ? static_cast<uint8_t>(~in[1 + i]) : in[1 + i];
  }
}

}  // namespace

void EncodeHighscoreTable(uint8_t image[kHighscoreFileBytes]) {
  for (int slot = 1; slot <= kHighscoreSlots; ++slot) {
    const int index = slot - 1;
    EncodeField(HighscoreTable.Names[slot], Hidden(slot),
                image + kNamesOffset + index * kNameFieldBytes);
    // Unsigned, so the shifts are plain byte extraction; 1000000 is 0x000F4240 and is stored as 40
    // 42 0F 00.
    const auto score = static_cast<uint32_t>(HighscoreTable.Scores[slot]);
    for (int byte = 0; byte < 4; ++byte)
      image[kScoresOffset + index * 4 + byte] = static_cast<uint8_t>(score >> (8 * byte));
    image[kLevelsOffset + index] = HighscoreTable.Levels[slot];
    EncodeField(HighscoreTable.Comments[slot], Hidden(slot),
                image + kCommentsOffset + index * kCommentFieldBytes);
  }
}

void DecodeHighscoreTable(const uint8_t image[kHighscoreFileBytes]) {
  for (int slot = 1; slot <= kHighscoreSlots; ++slot) {
    const int index = slot - 1;
    DecodeField(image + kNamesOffset + index * kNameFieldBytes, Hidden(slot),
                HighscoreTable.Names[slot]);
    uint32_t score = 0;
    for (int byte = 0; byte < 4; ++byte)
      score |= static_cast<uint32_t>(image[kScoresOffset + index * 4 + byte]) << (8 * byte);
    HighscoreTable.Scores[slot] = static_cast<int32_t>(score);
    HighscoreTable.Levels[slot] = image[kLevelsOffset + index];
    DecodeField(image + kCommentsOffset + index * kCommentFieldBytes, Hidden(slot),
                HighscoreTable.Comments[slot]);
  }
}

void SetDefaultHighscores() {
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    HighscoreTable.Names[place].Assign("ZYK");
    // From 1000000 at place 1 down to 100000 at place 10, with levels 99 to 90, so the defaults
    // are already in order.
    HighscoreTable.Scores[place] = 1000000 - 100000 * (place - 1);
    HighscoreTable.Levels[place] = static_cast<uint8_t>(100 - place);
    HighscoreTable.Comments[place].Assign(Cp437(kDefaultComments[place - 1]));
  }
}
