#include "scores/highscore_entry.h"

void EnterHighscore(int32_t) {}
std::string InputText(int16_t, int16_t, int16_t, const std::string&, const std::string&, int16_t,
                      uint8_t) {
  return {};
}
