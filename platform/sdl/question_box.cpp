/*
 * Works out where a box with one line of text and one or two buttons stands on the screen, paints
 * it, and finds the button under a point. LayOutQuestionBox measures once and returns a
 * QuestionBox; DrawQuestionBox and ButtonAt both read that box, so the painted buttons and the
 * ones that can be hit agree. Widths and line heights come from the text atlas, which must be
 * built before the layout, since they are 0 without it. No state is kept here between calls.
 */
#include "platform/sdl/question_box.h"

#include <algorithm>

#include "platform/sdl/back_screen.h"
#include "platform/sdl/text_atlas.h"

namespace tavolen::platform::sdl {
namespace {

constexpr int kTextSize = 16;
constexpr int kMargin = 24;
constexpr int kNarrowest = 300;
constexpr int kWidest = kScreenWidth - 40;
constexpr int kButtonGap = 16;
constexpr int kButtonNarrowest = 88;

struct Rgb {
  Uint8 r, g, b;
};
constexpr Rgb kFrame{0x30, 0x30, 0x38};
constexpr Rgb kTitleBar{0x1F, 0x4E, 0x8C};
constexpr Rgb kCaptionInk{0xFF, 0xFF, 0xFF};
constexpr Rgb kBody{0xF2, 0xF2, 0xF2};
constexpr Rgb kTextInk{0x10, 0x10, 0x10};
constexpr Rgb kButtonFace{0xFF, 0xFF, 0xFF};
constexpr Rgb kButtonPushed{0xC8, 0xD4, 0xE4};
constexpr Rgb kButtonEdge{0x70, 0x70, 0x78};

// Result: the colour as a pixel value of the target surface.
Uint32 Pixel(const SDL_Surface* target, Rgb colour) {
  return SDL_MapRGB(target->format, colour.r, colour.g, colour.b);
}

void Fill(SDL_Surface* target, const SDL_Rect& area, Rgb colour) {
  SDL_FillRect(target, &area, Pixel(target, colour));
}

// Fills area with the edge colour and its inside, thickness pixels in, with the face colour.
void FillFramed(SDL_Surface* target, const SDL_Rect& area, int thickness, Rgb edge, Rgb face) {
  Fill(target, area, edge);
  const SDL_Rect inside{area.x + thickness, area.y + thickness, area.w - 2 * thickness,
                        area.h - 2 * thickness};
  Fill(target, inside, face);
}

// Result: the x at which text of this width stands centred in area.
int Centred(const SDL_Rect& area, int width) {
  return area.x + (area.w - width) / 2;
}

// Needs box.area, buttonCount and the labels already set. All buttons take the width of the
// widest, and the row is centred as a whole: labels of 40 and 60 pixels give two buttons of 92 and
// a total of 200, so in an area at x 100 and 300 wide they start at 150 and 258.
void LayOutButtons(QuestionBox& box, int top, int height) {
  int width = kButtonNarrowest;
  for (int i = 0; i < box.buttonCount; ++i) width = std::max(width, TextWidth(box.labels[i], kTextSize) + 32);
  const int total = box.buttonCount * width + (box.buttonCount - 1) * kButtonGap;
  for (int i = 0; i < box.buttonCount; ++i) {
    box.buttons[i] = SDL_Rect{Centred(box.area, total) + i * (width + kButtonGap), top, width, height};
  }
}

// Index 0 is the button drawn as the default, so Yes comes before No. Any value other than YesNo
// gives the single OK button.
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
  // The box keeps these pointers, so the strings must outlive it. Null becomes an empty string, so
  // measuring and drawing get a string either way.
  box.caption = caption != nullptr ? caption : "";
  box.text = text != nullptr ? text : "";
  SetButtons(box, buttons);
  const int line = LineHeight(kTextSize);
  const int textWidth = TextWidth(box.text, kTextSize);
  const int contentWidth = std::max(textWidth, TextWidth(box.caption, kTextSize) + 16);
  // Text 200 pixels wide asks for 248 and gets the minimum of 300. The upper bound leaves at least
  // 20 pixels of screen on each side.
  const int width = std::clamp(contentWidth + 2 * kMargin, kNarrowest, kWidest);
  const int titleHeight = line + 10;
  const int buttonHeight = line + 14;
  // With a line height of 16 this is 26 + 24 + 16 + 24 + 30 + 16 = 136. The sum must follow the
  // offsets used below for the text and the button row.
  const int height = titleHeight + kMargin + line + kMargin + buttonHeight + 16;
  box.area = SDL_Rect{(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height};
  box.titleBar = SDL_Rect{box.area.x + 2, box.area.y + 2, width - 4, titleHeight};
  box.body = SDL_Rect{box.area.x + 2, box.titleBar.y + titleHeight, width - 4, height - titleHeight - 4};
  // Centring text wider than the body would push its start out of view; holding x at the body's
  // inner edge shows the beginning and lets the end be clipped.
  box.textX = std::max(Centred(box.area, textWidth), box.body.x + 8);
  box.textY = box.body.y + kMargin;
  LayOutButtons(box, box.textY + line + kMargin, buttonHeight);
  return box;
}

// Paints back to front: the frame colour survives only as the 2-pixel rim that the title bar and
// body leave free. A pushed value that is no button's index, such as the -1 of ButtonAt, draws no
// button as pushed.
void DrawQuestionBox(SDL_Surface* target, const QuestionBox& box, int pushed) {
  const int line = LineHeight(kTextSize);
  Fill(target, box.area, kFrame);
  Fill(target, box.titleBar, kTitleBar);
  Fill(target, box.body, kBody);
  DrawGlyphs(target, box.titleBar, box.titleBar.x + 8, box.titleBar.y + 5, box.caption, kTextSize,
             Pixel(target, kCaptionInk));
  const SDL_Rect textClip{box.body.x + 8, box.body.y, box.body.w - 16, box.body.h};
  DrawGlyphs(target, textClip, box.textX, box.textY, box.text, kTextSize, Pixel(target, kTextInk));
  for (int i = 0; i < box.buttonCount; ++i) {
    const SDL_Rect& button = box.buttons[i];
    // The first button answers Enter, so it wears the title bar's colour as its edge.
    FillFramed(target, button, i == 0 ? 2 : 1, i == 0 ? kTitleBar : kButtonEdge,
               i == pushed ? kButtonPushed : kButtonFace);
    const int labelX = Centred(button, TextWidth(box.labels[i], kTextSize));
    DrawGlyphs(target, button, labelX, button.y + (button.h - line) / 2, box.labels[i], kTextSize,
               Pixel(target, kTextInk));
  }
}

// Result: the index into box.buttons and box.answers, or -1 in the gaps and outside. SDL leaves
// out a rectangle's right and bottom edge, so a button at x 150 and 92 wide ends at 241.
int ButtonAt(const QuestionBox& box, int x, int y) {
  const SDL_Point point{x, y};
  for (int i = 0; i < box.buttonCount; ++i) {
    if (SDL_PointInRect(&point, &box.buttons[i]) == SDL_TRUE) return i;
  }
  return -1;
}

}  // namespace tavolen::platform::sdl
