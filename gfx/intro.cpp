#include "gfx/intro.h"

void RunIntro() {}
void SetIntroColours() {}
void RotateColours(uint8_t, uint8_t) {}
void PushCentreColour(uint8_t, uint8_t, uint8_t) {}
void BlinkCursor(uint8_t, uint16_t, uint16_t) {}
void TypeCaption(const std::string&, uint8_t, uint8_t) {}
int CaptionWidth(unsigned char) { return 8; }
void DrawSquares() {}
void ShowLogo() {}
void PulseSquares() {}
void RevealTitlePicture() {}
