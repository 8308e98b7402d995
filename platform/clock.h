// The program clock, in microseconds since the start. In the headless backend it is virtual;
// in the window real time follows it. Called by every wait of the game.
#pragma once
#include <atomic>
#include <cstdint>

uint64_t ProgramMicros();
// Advances the clock by ms milliseconds (0 returns at once).
void Delay(unsigned ms);
// Advances the clock by the given microseconds (used for the keyboard poll cost).
inline void AdvanceMicros(uint64_t us);
// Waits for the next vertical retrace of a 70 Hz VGA display. Loops that change colour
// registers "as fast as they can" call it once a step so the change shows as an animation.
void WaitRetrace();
void ResetClockForTests();

// A fall interval is 100000 keyboard polls, so below the alarm an advance is inline: one
// addition and one comparison. Reaching the alarm calls the backend out of line.
namespace clock_detail {
extern uint64_t now;
// Atomic, so that a signal handler may ring it at once (lock-free on every target we build).
extern std::atomic<uint64_t> alarmAt;
void AlarmReached();
}  // namespace clock_detail

inline void AdvanceMicros(uint64_t us) {
  clock_detail::now += us;
  if (clock_detail::now >= clock_detail::alarmAt.load(std::memory_order_relaxed))
    clock_detail::AlarmReached();
}
