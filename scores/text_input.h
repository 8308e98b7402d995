// The one free-text input of the program: a name or a comment for a new highscore.
#pragma once
#include <cstdint>
#include <string>

// Returns the CP437 text typed, at most maxLength characters.
std::string InputText(int16_t left, int16_t top, int16_t width, const std::string& title,
                      const std::string& label, int16_t fieldX, uint8_t maxLength);
