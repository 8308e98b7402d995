/*
 * Ends the program with code 0, dropping the message; starting graphics does nothing.
 */
#include "shell/fatal_error.h"

#include "platform/runtime.h"

void StartGraphics() {}
void FatalError(const std::string&) { ExitProgram(0); }
