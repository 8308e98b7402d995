#pragma once
#include <cstdint>
#include <string>

// One key code: an extended key as its scan code alone.
uint8_t ReadKeyCode();
void ChooseFieldSize();
void SetFieldSizeManually();
void ChooseStoneKinds();
void ChooseStartLevel();
// Returns the code to store; suffix is CP437.
uint8_t AssignKey(const std::string& suffix, uint8_t current);
