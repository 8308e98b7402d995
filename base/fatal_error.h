// The graphics start and the one exit for unrecoverable conditions.
#pragma once
#include <string>

// Opens the 320 x 200 mode with 256 colours; the outcome is left for graphresult().
void StartGraphics();
// Leaves graphics, prints the four-line explanation with the reason (CP437) and ends with
// exit code 0. Nothing is saved.
[[noreturn]] void FatalError(const std::string& reason);
