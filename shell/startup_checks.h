#pragma once
#include <cstdint>
#include <string>

// The text-mode check list; returns in graphics mode (after the intro unless no_intro).
void RunStartupChecks();
// Whether the named file differs from the complemented region of velunor.dat; a differing
// file is deleted.
bool DocumentationDiffers(uint32_t offset, uint32_t length, const std::string& name);
