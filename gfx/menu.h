// The list chooser used by the main menu and the highscore menu.
#pragma once
#include <cstdint>
#include <string>

constexpr int kMenuCapacity = 12;

// Entries 1..count; each CP437 text is cut to 20 characters when stored.
void SetMenuEntry(int number, const std::string& text);
const std::string& MenuEntry(int number);

// Returns the chosen entry, or count when left with Esc.
uint8_t RunMenu(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t count, const std::string& title);
