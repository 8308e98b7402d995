#include "shell/run_sequence.h"

#include "platform/runtime.h"

void RunProgram(int, char**) { ExitProgram(0); }
void InitGameData() {}
