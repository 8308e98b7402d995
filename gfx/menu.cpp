#include "gfx/menu.h"

static std::string entries[kMenuCapacity + 1];

void SetMenuEntry(int number, const std::string& text) { entries[number] = text.substr(0, 20); }
const std::string& MenuEntry(int number) { return entries[number]; }
uint8_t RunMenu(uint16_t, uint16_t, uint16_t, uint16_t count, const std::string&) { return count; }
