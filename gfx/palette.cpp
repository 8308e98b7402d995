#include "gfx/palette.h"

ColourTable Palette;

void SendPalette(const ColourTable) {}
void SetPaletteEntry(uint8_t, uint8_t, uint8_t, uint8_t) {}
void SetColourRamp(uint8_t, uint8_t, uint8_t, uint8_t) {}
void SetStandardColours() {}
void ShowPicture(uint8_t, uint8_t) {}
void FadeToBlack() {}
