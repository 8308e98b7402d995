#pragma once

// Saves the table, plays the farewell, returns to text mode and writes the closing line.
void RunShutdown();
