#pragma once

// Welcome window, the menu pictures and the main menu loop until "Weiter zu DOS".
void RunMainMenu();
