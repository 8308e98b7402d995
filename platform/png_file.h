// PNG files of 8-bit samples. The screenshots, the tests' reference scenes, the resource
// builder's previews and the desktop icon all write through here, so a colour looks the same
// in every picture taken of the game.
#pragma once
#include <cstdint>
#include <string>

// A 6-bit colour register as an 8-bit component: v * 4 + v div 16, so 0 stays 0 and 63 becomes
// 255. Only the low six bits count, as in the register itself.
uint8_t WidenColourRegister(uint8_t value);

// width x height palette indices row by row, and `entries` (at most 256) colours of red, green
// and blue bytes. Each writer returns false when the file cannot be written whole.
bool WritePalettePng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* rgb, int entries);
// The same with all 256 colours given as 768 colour register values of 6 bits.
bool WriteRegisterPng(const std::string& path, int width, int height, const uint8_t* pixels,
                      const uint8_t* registers);
// width x height pixels of red, green and blue bytes, and an alpha byte each when `alpha`.
bool WriteTrueColourPng(const std::string& path, int width, int height, const uint8_t* pixels,
                        bool alpha);
