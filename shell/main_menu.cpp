#include "shell/main_menu.h"

void RunMainMenu() {}
