/*
 * Returns at once from every function, opening no window and changing no option.
 */
#include "options/option_dialogs.h"

uint8_t ReadKeyCode() { return 13; }
void ChooseFieldSize() {}
void SetFieldSizeManually() {}
void ChooseStoneKinds() {}
void ChooseStartLevel() {}
uint8_t AssignKey(const std::string&, uint8_t current) { return current; }
