// A modal question inside the game window. It is drawn on the back screen over the last presented
// frame (the pixels under it are kept and put back afterwards), answers only presses that begin while
// it is open, and answers on the release, so the key or button that answered is up again when the game
// goes on and cannot count as a new press there.
#include "platform/question.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "platform/input.h"
#include "platform/x11/back_screen.h"
#include "platform/x11/event_wait.h"
#include "platform/x11/frames.h"
#include "platform/x11/input_state.h"
#include "platform/x11/kit_window.h"
#include "platform/x11/pump.h"
#include "platform/x11/question_box.h"
#include "platform/x11/scan_codes.h"

namespace tavolen::platform {
namespace {

using x11::QuestionBox;

// What the user has begun inside the box: a button pushed with the mouse, or an answering key pressed.
struct PendingAnswer {
  int pushedButton = -1;
  unsigned keyCode = 0;
  int keyAnswer = 0;
};

// Result: the answer a key gives in this box (Enter or Y yes, N or Esc no; on an OK box Enter, Y and
// Esc all mean OK), or 0 for a key that does not answer.
int AnswerForKey(XKeyEvent key, Buttons buttons) {
  constexpr int kKeypadEnter = 156;
  const int code = x11::DirectInputCode(key.keycode);
  const KeySym symbol = XLookupKeysym(&key, 0);  // Y and N wherever the keyboard has them
  const bool yes = code == kKeyEnter || code == kKeypadEnter || symbol == XK_y;
  const bool no = code == kKeyEscape || symbol == XK_n;
  if (buttons == Buttons::Ok) return yes || code == kKeyEscape ? kIdOk : 0;
  if (yes) return kIdYes;
  return no ? kIdNo : 0;
}

// The back screen's pixels under the box, put back when the box goes, so the frame under it is intact.
class PixelsUnder {
 public:
  explicit PixelsUnder(const x11::Rect& area)
      : area_(x11::Intersect(area, x11::Rect{0, 0, x11::kScreenWidth, x11::kScreenHeight})),
        copy_(static_cast<std::size_t>(area_.w) * static_cast<std::size_t>(area_.h)) {
    const x11::Image saved = Saved();
    const x11::Image& screen = x11::BackScreen();
    for (int row = 0; row < area_.h; ++row) {
      std::copy_n(screen.Row(area_.y + row) + area_.x, area_.w, saved.Row(row));
    }
  }
  ~PixelsUnder() { x11::DrawImage(x11::BackScreen(), Saved(), area_.x, area_.y); }
  PixelsUnder(const PixelsUnder&) = delete;
  PixelsUnder& operator=(const PixelsUnder&) = delete;

 private:
  x11::Image Saved() { return x11::Image{copy_.data(), area_.w, area_.h, area_.w, x11::DrawForm::Copy}; }
  x11::Rect area_;
  std::vector<x11::Pixel> copy_;
};

void Redraw(const QuestionBox& box, int pushed) {
  x11::DrawQuestionBox(x11::BackScreen(), box, pushed);
  x11::PushBackScreen();
}

// Follows a key. Result: the answer completed by releasing the key whose press began in the box, or 0.
int FollowKey(const XKeyEvent& key, Buttons buttons, PendingAnswer& pending) {
  if (key.type == KeyRelease) return key.keycode == pending.keyCode ? pending.keyAnswer : 0;
  const int answer = AnswerForKey(key, buttons);
  if (answer != 0) {
    pending.keyCode = key.keycode;
    pending.keyAnswer = answer;
  }
  return 0;
}

// Follows the left mouse button. Result: the answer of a button both pushed and released over, or 0.
int FollowMouse(const XButtonEvent& mouse, const QuestionBox& box, PendingAnswer& pending) {
  if (mouse.button != Button1) return 0;
  const int under = x11::ButtonAt(box, mouse.x, mouse.y);
  if (mouse.type == ButtonPress) {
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
int Follow(const XEvent& event, const QuestionBox& box, Buttons buttons, PendingAnswer& pending) {
  if (event.type == KeyPress || event.type == KeyRelease) return FollowKey(event.xkey, buttons, pending);
  if (event.type == ButtonPress || event.type == ButtonRelease)
    return FollowMouse(event.xbutton, box, pending);
  return 0;
}

// Result: the answer, or 0 when the window was closed first.
int AwaitAnswer(const QuestionBox& box, Buttons buttons) {
  PendingAnswer pending;
  for (;;) {
    XEvent event;
    while (x11::NextEvent(event)) {
      if (x11::WindowClosed()) return 0;
      const int answer = Follow(event, box, buttons, pending);
      if (answer != 0) return answer;
    }
    if (x11::WindowClosed()) return 0;
    x11::ServiceDevices();
    x11::WaitForActivity(x11::kLongestWaitMs);
  }
}

}  // namespace

int AskQuestion(const char* caption, const char* text, Buttons buttons) {
  if (x11::BackScreen().pixels == nullptr || x11::WindowClosed()) return 0;
  x11::DrainEvents();  // whatever was pressed before the box opened cannot answer it
  if (x11::WindowClosed()) return 0;
  const QuestionBox box = x11::LayOutQuestionBox(caption, text, buttons);
  int answer = 0;
  {
    const PixelsUnder under(box.area);
    Redraw(box, -1);
    answer = AwaitAnswer(box, buttons);
  }
  x11::MarkWindowCovered();
  x11::DropLatches();
  x11::NoteInput();
  return answer;
}

}  // namespace tavolen::platform
