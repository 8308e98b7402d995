// Inside the platform: which of the two screens the display shows. The text page keeps it,
// since leaving graphics clears the page.
#pragma once

// Called by initgraph: the display shows the framebuffer from now on.
void EnterGraphicsDisplay();
// Called by closegraph: back to the text mode; the mode set clears the text page.
void LeaveGraphicsDisplay();
bool ShowingGraphics();
// The program ended in graphics mode (a run-time error): the display shows the text page as it
// was left, with what was written to it meanwhile, so the report can be read.
void ShowTextPageAsLeft();
void ResetDisplayModeForTests();
// Writes out a text that filled rows without its line being ended (at the end of the program).
void FlushConsoleMirror();
