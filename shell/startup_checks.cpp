#include "shell/startup_checks.h"

void RunStartupChecks() {}
bool DocumentationDiffers(uint32_t, uint32_t, const std::string&) { return false; }
