// PNG previews of a built velunor.dat, so a person can judge the pictures, cells, stones and
// logo as the game will show them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes picture1.png .. picture5.png, cells.png, stones.png and logo.png into dir.
void WritePreviews(const std::string& dir, const std::vector<uint8_t>& resourceFile);
