#pragma once
#include <cstdint>
#include <string>

void ChooseFieldSize();
void SetFieldSizeManually();
void ChooseStoneKinds();
void ChooseStartLevel();
// Returns the code to store; suffix is CP437.
uint8_t AssignKey(const std::string& suffix, uint8_t current);
