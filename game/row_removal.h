#pragma once
#include <cstdint>

void RemoveFullRows();
void RemoveRow(uint8_t row);
