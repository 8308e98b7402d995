// The animated title sequence before the game data are loaded.
#pragma once
#include <cstdint>
#include <string>

void RunIntro();
void SetIntroColours();
void RotateColours(uint8_t first, uint8_t last);
void PushCentreColour(uint8_t red, uint8_t green, uint8_t blue);
void BlinkCursor(uint8_t count, uint16_t x, uint16_t y);
void TypeCaption(const std::string& text, uint8_t y, uint8_t wipe);
int CaptionWidth(unsigned char character);
void DrawSquares();
void ShowLogo();
void PulseSquares();
void RevealTitlePicture();
