// The computer player: a uniformly random pick among the legal moves in the CandidateList.
#pragma once

#include <cstdint>

namespace tavolen {

// Result: the current calendar time in whole seconds.
using SecondsClock = std::int64_t (*)();
// Result: the first value, 0 to 32767, that a generator freshly seeded with seed yields.
using SeededDraw = int (*)(std::uint32_t seed);

// Result: the CandidateList index of the computer's choice (at least 0, below the count; 0 for an empty
// list). The generator is seeded from the clock right before its single draw, so the index depends only
// on the current second and the count. Also kept in chosenIndex.
int ChooseComputerMove();

extern std::int32_t chosenIndex;

// Replace the clock or the generator (tests); nullptr restores the standard one.
void SetComputerClock(SecondsClock clock);
void SetComputerDraw(SeededDraw draw);

// Result: the first value of the standard generator seeded with seed: the classic linear congruential
// generator of C libraries (multiplier 1103515245, increment 12345), bits 16 to 30 of its state.
int StandardSeededDraw(std::uint32_t seed);

}  // namespace tavolen
