#include "shell/shutdown.h"

void RunShutdown() {}
