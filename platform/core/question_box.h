// The look of the question box: a title bar with the caption, the text, and one or two buttons,
// centred on the screen and drawn in the game's own font.
#pragma once

#include "platform/core/image.h"
#include "platform/question.h"

namespace tavolen::platform::core {

inline constexpr const char* kYesLabel = "はい";
inline constexpr const char* kNoLabel = "いいえ";
inline constexpr const char* kOkLabel = "OK";

struct QuestionBox {
  const char* caption = "";
  const char* text = "";
  Rect area{};  // the whole box
  Rect titleBar{};
  Rect body{};
  int textX = 0;
  int textY = 0;
  int buttonCount = 0;
  Rect buttons[2]{};
  const char* labels[2]{};
  int answers[2]{};  // kIdYes, kIdNo or kIdOk
};

// Result: the layout of the box for this question, centred on the 840x640 screen.
QuestionBox LayOutQuestionBox(const char* caption, const char* text, Buttons buttons);

// Draws the box onto the image; the button with index pushed (none for -1) is drawn pushed in.
void DrawQuestionBox(const Image& target, const QuestionBox& box, int pushed);

// Result: the index of the button under (x, y), or -1.
int ButtonAt(const QuestionBox& box, int x, int y);

}  // namespace tavolen::platform::core
