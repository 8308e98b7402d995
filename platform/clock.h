// The program clock, in microseconds since the start. In the headless backend it is virtual;
// in the window real time follows it. Called by every wait of the game.
#pragma once
#include <cstdint>

uint64_t ProgramMicros();
// Advances the clock by ms milliseconds (0 returns at once).
void Delay(unsigned ms);
// Advances the clock by the given microseconds (used for the keyboard poll cost).
void AdvanceMicros(uint64_t us);
// Waits for the next vertical retrace of a 70 Hz VGA display. Loops that change colour
// registers "as fast as they can" call it once a step so the change shows as an animation.
void WaitRetrace();
void ResetClockForTests();
