// A modal question inside the game window. It is drawn on the back screen over the last presented
// frame (the pixels under it are kept and put back afterwards), answers only presses that begin while
// it is open, and answers on the release, so the key or button that answered is up again when the game
// goes on and cannot count as a new press there.
#include "platform/question.h"

#include <SDL2/SDL.h>

#include "platform/sdl/back_screen.h"
#include "platform/sdl/event_wait.h"
#include "platform/sdl/frames.h"
#include "platform/sdl/input_state.h"
#include "platform/sdl/kit_window.h"
#include "platform/sdl/pump.h"
#include "platform/sdl/question_box.h"
#include "platform/tcp.h"

namespace tavolen::platform {
namespace {

using sdl::QuestionBox;

// What the user has begun inside the box: a button pushed with the mouse, or an answering key pressed.
struct PendingAnswer {
  int pushedButton = -1;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
  int keyAnswer = 0;
};

// Result: the answer a key gives in this box (Enter or Y yes, N or Esc no; on an OK box Enter, Y and
// Esc all mean OK), or 0 for a key that does not answer.
int AnswerForKey(const SDL_Keysym& key, Buttons buttons) {
  const bool yes =
      key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER || key.sym == SDLK_y;
  const bool no = key.scancode == SDL_SCANCODE_ESCAPE || key.sym == SDLK_n;
  if (buttons == Buttons::Ok) return yes || key.scancode == SDL_SCANCODE_ESCAPE ? kIdOk : 0;
  if (yes) return kIdYes;
  return no ? kIdNo : 0;
}

// The back screen's pixels under the box, put back when the box goes, so the frame under it is intact.
class PixelsUnder {
 public:
  explicit PixelsUnder(const SDL_Rect& area)
      : area_(area), copy_(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, sdl::kBackScreenFormat)) {
    SDL_Rect from = area_;
    if (copy_ != nullptr) SDL_BlitSurface(sdl::BackScreen(), &from, copy_, nullptr);
  }
  ~PixelsUnder() {
    SDL_Rect to = area_;
    if (copy_ != nullptr) SDL_BlitSurface(copy_, nullptr, sdl::BackScreen(), &to);
    SDL_FreeSurface(copy_);
  }
  PixelsUnder(const PixelsUnder&) = delete;
  PixelsUnder& operator=(const PixelsUnder&) = delete;

 private:
  SDL_Rect area_;
  SDL_Surface* copy_;
};

void Redraw(const QuestionBox& box, int pushed) {
  sdl::DrawQuestionBox(sdl::BackScreen(), box, pushed);
  sdl::PushBackScreen();
}

// Follows a key. Result: the answer completed by releasing the key whose press began in the box, or 0.
int FollowKey(const SDL_KeyboardEvent& key, Buttons buttons, PendingAnswer& pending) {
  if (key.type == SDL_KEYUP) return key.keysym.scancode == pending.key ? pending.keyAnswer : 0;
  const int answer = key.repeat == 0 ? AnswerForKey(key.keysym, buttons) : 0;
  if (answer != 0) {
    pending.key = key.keysym.scancode;
    pending.keyAnswer = answer;
  }
  return 0;
}

// Follows the left mouse button. Result: the answer of a button both pushed and released over, or 0.
int FollowMouse(const SDL_MouseButtonEvent& mouse, const QuestionBox& box, PendingAnswer& pending) {
  if (mouse.button != SDL_BUTTON_LEFT) return 0;
  const int under = sdl::ButtonAt(box, mouse.x, mouse.y);
  if (mouse.type == SDL_MOUSEBUTTONDOWN) {
    pending.pushedButton = under;
    if (under >= 0) Redraw(box, under);
    return 0;
  }
  const int pushed = pending.pushedButton;
  if (pushed < 0) return 0;
  pending.pushedButton = -1;
  if (under == pushed) return box.answers[pushed];
  Redraw(box, -1);
  return 0;
}

// Follows one event. Result: the answer it completes, or 0.
int Follow(const SDL_Event& event, const QuestionBox& box, Buttons buttons, PendingAnswer& pending) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) return FollowKey(event.key, buttons, pending);
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    return FollowMouse(event.button, box, pending);
  }
  return 0;
}

// Result: the answer, or 0 when the window was closed first.
int AwaitAnswer(const QuestionBox& box, Buttons buttons) {
  PendingAnswer pending;
  for (;;) {
    SDL_Event event;
    while (sdl::NextEvent(event)) {
      if (sdl::WindowClosed()) return 0;
      const int answer = Follow(event, box, buttons, pending);
      if (answer != 0) return answer;
    }
    ServiceNetwork();
    sdl::WaitForActivity(sdl::kLongestWaitMs);
  }
}

}  // namespace

int AskQuestion(const char* caption, const char* text, Buttons buttons) {
  if (sdl::BackScreen() == nullptr || sdl::WindowClosed()) return 0;
  sdl::DrainEvents();  // whatever was pressed before the box opened cannot answer it
  if (sdl::WindowClosed()) return 0;
  const QuestionBox box = sdl::LayOutQuestionBox(caption, text, buttons);
  int answer = 0;
  {
    const PixelsUnder under(box.area);
    Redraw(box, -1);
    answer = AwaitAnswer(box, buttons);
  }
  sdl::MarkWindowCovered();
  sdl::DropLatches();
  sdl::NoteInput();
  return answer;
}

}  // namespace tavolen::platform
