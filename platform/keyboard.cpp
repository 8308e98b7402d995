// The BIOS keystroke buffer: 15 keystrokes of character and scan code. Reading an extended
// keystroke (character 0) gives 0 and keeps its scan code for the next read, as the CRT unit
// did, so the keystroke has left the buffer when the scan code is still to come.
#include "platform/keyboard.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/clock_alarm.h"
#include "platform/keyboard_internal.h"

namespace keyboard_detail {
KeyboardState keys;
}  // namespace keyboard_detail

namespace {
void (*keyWait)() = nullptr;
uint64_t (*pollWait)(uint64_t now, uint64_t end) = nullptr;
constexpr int32_t kMostPolls = std::numeric_limits<int32_t>::max();
}  // namespace

using keyboard_detail::keys;
using keyboard_detail::Keystroke;

bool PushKeystroke(uint8_t character, uint8_t scan) {
  if (keys.count == kKeyboardCapacity) return false;
  keys.buffer[(keys.head + keys.count++) % kKeyboardCapacity] = {character, scan};
  return true;
}

bool PushExtendedKey(uint8_t scan) {
  return PushKeystroke(0, scan);
}
bool PushCharacter(uint8_t character) {
  return PushKeystroke(character, 0);
}

int32_t PollKeyboardUpTo(int32_t most) {
  if (most < 1) most = 1;
  int32_t made = 0;
  while (made < most) {
    // Only the backend brings keys, and only when the clock reaches its alarm: the polls that
    // end before it find what this one finds, and when that is no key they are counted at once.
    // A window's host sleeps first, until a key may have come or the polls' real time has
    // passed: the polls before that moment find nothing either, and the services of the alarms
    // they pass are the sleep's own. A signal that rings the alarm meanwhile is seen at the next
    // single poll, no later in real time.
    if (!KeyWaiting()) {
      const uint64_t now = ProgramMicros();
      uint64_t quietUntil = clock_detail::alarmAt.load(std::memory_order_relaxed);
      if (pollWait)
        quietUntil = std::max(
            quietUntil, pollWait(now, now + uint64_t(most - made) * keyboard_detail::kPollMicros));
      const uint64_t quiet =
          quietUntil > now ? (quietUntil - now - 1) / keyboard_detail::kPollMicros : 0;
      const auto skip = static_cast<int32_t>(std::min<uint64_t>(quiet, uint64_t(most - made)));
      AdvanceMicros(uint64_t(skip) * keyboard_detail::kPollMicros);
      made += skip;
      if (made == most) break;
    }
    ++made;
    if (KeyPressed()) break;
  }
  return made;
}

void PollUntilKey() {
  while (true) {
    // With nothing due (a test run past its script) only a signal, which rings the alarm, can
    // end the wait: one poll at a time, so the clock does not race meanwhile.
    const bool nothingDue = clock_detail::alarmAt.load(std::memory_order_relaxed) == kNever;
    PollKeyboardUpTo(nothingDue ? 1 : kMostPolls);
    if (KeyWaiting()) return;
  }
}

void SetKeyWait(void (*wait)()) {
  keyWait = wait;
}

void SetPollWait(uint64_t (*wait)(uint64_t now, uint64_t end)) {
  pollWait = wait;
}

uint8_t ReadKey() {
  if (keys.scanPending) {
    keys.scanPending = false;
    return keys.pendingScan;
  }
  while (keys.count == 0) {
    if (!keyWait) std::abort();
    keyWait();
  }
  const Keystroke key = keys.buffer[keys.head];
  keys.head = (keys.head + 1) % kKeyboardCapacity;
  --keys.count;
  if (key.character == 0) {
    keys.scanPending = true;
    keys.pendingScan = key.scan;
  }
  return key.character;
}

void ClearKeyboardForTests() {
  keys = keyboard_detail::KeyboardState{};
}
