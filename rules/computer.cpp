/*
 * Turns a clock reading and the size of the candidate list into an index, through two replaceable
 * function pointers.
 */
#include "rules/computer.h"

#include <ctime>

#include "rules/candidates.h"

namespace tavolen {

std::int32_t chosenIndex = 0;

namespace {

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

SecondsClock secondsClock = CalendarSeconds;
SeededDraw seededDraw = StandardSeededDraw;

}  // namespace

int StandardSeededDraw(std::uint32_t seed) {
  // Unsigned overflow wraps; seed 1 gives state 1103527590 and so the value 16838.
  const std::uint32_t state = seed * 1103515245u + 12345u;
  return static_cast<int>((state / 65536u) % 32768u);
}

int ChooseComputerMove() {
  const auto seed = static_cast<std::uint32_t>(secondsClock());
  // An empty list counts as 1, which avoids a remainder by zero and yields index 0.
  const int n = candidates.count > 0 ? candidates.count : 1;
  const int value = seededDraw(seed);
  chosenIndex = value % n;
  return chosenIndex;
}

void SetComputerClock(SecondsClock clock) { secondsClock = clock != nullptr ? clock : CalendarSeconds; }

void SetComputerDraw(SeededDraw draw) { seededDraw = draw != nullptr ? draw : StandardSeededDraw; }

}  // namespace tavolen
