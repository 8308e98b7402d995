// The working copy of the colour registers, fades and the full-screen pictures.
#pragma once
#include <cstdint>

struct PaletteEntry {
  uint8_t red, green, blue;
};
using ColourTable = PaletteEntry[256];

extern ColourTable Palette;

// Sends the whole table in one load of the colour registers.
void SendPalette(const ColourTable table);
void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void SetColourRamp(uint8_t redOn, uint8_t greenOn, uint8_t blueOn, uint8_t first);
void SetStandardColours();
// Picture 1..5 of velunor.dat; fade 1 fades in from black and leaves Palette equal to the
// picture's palette, any other value shows it at once and leaves Palette unchanged.
void ShowPicture(uint8_t number, uint8_t fade);
void FadeToBlack();

// One step of every fade of the program: each component of Palette[first..last] that differs
// from the target's moves by exactly 1 towards it. Does not send; the caller sends and waits.
void FadeStep(const ColourTable target, uint8_t first, uint8_t last);
