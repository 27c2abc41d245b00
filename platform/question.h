// The modal question the match loop asks after a presented frame (play again, pass, quit).
#pragma once

namespace tavolen::platform {

inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

enum class Buttons { YesNo, Ok };

// Shows a modal question with this caption and text over the last presented frame and blocks until it
// is answered. Result: kIdYes or kIdNo for Buttons::YesNo, kIdOk for Buttons::Ok; 0 when the window was
// closed before an answer.
int AskQuestion(const char* caption, const char* text, Buttons buttons);

}  // namespace tavolen::platform
