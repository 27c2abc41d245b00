/*
 * Turns a question into rectangles and text positions, draws them, and maps a point back to a
 * button. The layout is worked out once into a QuestionBox that drawing and hit testing only read,
 * so both agree on where the buttons are. Sizes come from the text atlas, which must be built
 * beforehand for the box to fit its text. The box keeps the caller's caption and text pointers, so
 * those strings must outlive it.
 */
#include "platform/core/question_box.h"

#include <algorithm>

#include "platform/core/back_screen.h"
#include "platform/core/text_atlas.h"

namespace tavolen::platform::core {
namespace {

constexpr int kTextSize = 16;
constexpr int kMargin = 24;
constexpr int kNarrowest = 300;
constexpr int kWidest = kScreenWidth - 40;
constexpr int kButtonGap = 16;
constexpr int kButtonNarrowest = 88;

constexpr Pixel kFrame = 0x303038;
constexpr Pixel kTitleBar = 0x1F4E8C;
constexpr Pixel kCaptionInk = 0xFFFFFF;
constexpr Pixel kBody = 0xF2F2F2;
constexpr Pixel kTextInk = 0x101010;
constexpr Pixel kButtonFace = 0xFFFFFF;
constexpr Pixel kButtonPushed = 0xC8D4E4;
constexpr Pixel kButtonEdge = 0x707078;

// Fills area with the edge colour and its inside, thickness pixels in, with the face colour.
void FillFramed(const Image& target, const Rect& area, int thickness, Pixel edge, Pixel face) {
  FillRect(target, area, edge);
  const Rect inside{area.x + thickness, area.y + thickness, area.w - 2 * thickness, area.h - 2 * thickness};
  FillRect(target, inside, face);
}

// Result: the x at which text of this width stands centred in area.
int Centred(const Rect& area, int width) {
  return area.x + (area.w - width) / 2;
}

void LayOutButtons(QuestionBox& box, int top, int height) {
  int width = kButtonNarrowest;
  // The buttons share one width: the widest label plus 32 pixels, but at least kButtonNarrowest.
  for (int i = 0; i < box.buttonCount; ++i) width = std::max(width, TextWidth(box.labels[i], kTextSize) + 32);
  const int total = box.buttonCount * width + (box.buttonCount - 1) * kButtonGap;
  for (int i = 0; i < box.buttonCount; ++i) {
    // Two buttons 88 wide take 2 * 88 + 16 = 192 pixels. In a box 300 wide at x = 270 the first
    // starts at 270 + 54 = 324 and the second at 324 + 104 = 428.
    box.buttons[i] = Rect{Centred(box.area, total) + i * (width + kButtonGap), top, width, height};
  }
}

void SetButtons(QuestionBox& box, Buttons buttons) {
  if (buttons == Buttons::YesNo) {
    box.buttonCount = 2;
    box.labels[0] = kYesLabel;
    box.answers[0] = kIdYes;
    box.labels[1] = kNoLabel;
    box.answers[1] = kIdNo;
  } else {
    box.buttonCount = 1;
    box.labels[0] = kOkLabel;
    box.answers[0] = kIdOk;
  }
}

}  // namespace

QuestionBox LayOutQuestionBox(const char* caption, const char* text, Buttons buttons) {
  QuestionBox box;
  box.caption = caption != nullptr ? caption : "";
  box.text = text != nullptr ? text : "";
  SetButtons(box, buttons);
  const int line = LineHeight(kTextSize);
  const int textWidth = TextWidth(box.text, kTextSize);
  const int contentWidth = std::max(textWidth, TextWidth(box.caption, kTextSize) + 16);
  const int width = std::clamp(contentWidth + 2 * kMargin, kNarrowest, kWidest);
  const int titleHeight = line + 10;
  const int buttonHeight = line + 14;
  const int height = titleHeight + kMargin + line + kMargin + buttonHeight + 16;
  box.area = Rect{(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height};
  box.titleBar = Rect{box.area.x + 2, box.area.y + 2, width - 4, titleHeight};
  // The 4 pixels taken off are the 2-pixel frame above the title bar and the one below the body.
  box.body = Rect{box.area.x + 2, box.titleBar.y + titleHeight, width - 4, height - titleHeight - 4};
  // Text wider than the box would be centred to a start left of the body. It is pinned 8 pixels
  // inside instead, so its beginning shows and DrawQuestionBox clips its end.
  box.textX = std::max(Centred(box.area, textWidth), box.body.x + 8);
  box.textY = box.body.y + kMargin;
  LayOutButtons(box, box.textY + line + kMargin, buttonHeight);
  return box;
}

void DrawQuestionBox(const Image& target, const QuestionBox& box, int pushed) {
  const int line = LineHeight(kTextSize);
  // The title bar and the body are painted over this fill and leave a 2-pixel rim of it as the
  // frame.
  FillRect(target, box.area, kFrame);
  FillRect(target, box.titleBar, kTitleBar);
  FillRect(target, box.body, kBody);
  DrawGlyphs(target, box.titleBar, box.titleBar.x + 8, box.titleBar.y + 5, box.caption, kTextSize,
             kCaptionInk);
  const Rect textClip{box.body.x + 8, box.body.y, box.body.w - 16, box.body.h};
  DrawGlyphs(target, textClip, box.textX, box.textY, box.text, kTextSize, kTextInk);
  for (int i = 0; i < box.buttonCount; ++i) {
    const Rect& button = box.buttons[i];
    // The first button answers Enter, so it wears the title bar's colour as its edge.
    FillFramed(target, button, i == 0 ? 2 : 1, i == 0 ? kTitleBar : kButtonEdge,
               i == pushed ? kButtonPushed : kButtonFace);
    const int labelX = Centred(button, TextWidth(box.labels[i], kTextSize));
    DrawGlyphs(target, button, labelX, button.y + (button.h - line) / 2, box.labels[i], kTextSize, kTextInk);
  }
}

int ButtonAt(const QuestionBox& box, int x, int y) {
  for (int i = 0; i < box.buttonCount; ++i) {
    if (Contains(box.buttons[i], x, y)) return i;
  }
  return -1;
}

}  // namespace tavolen::platform::core
