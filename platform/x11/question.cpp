// A modal question inside the game window. It is drawn on the back screen over the last presented
// frame (the pixels under it are kept and put back afterwards), answers only presses that begin while
// it is open, and answers on the release, so the key or button that answered is up again when the game
// goes on and cannot count as a new press there.
#include "platform/question.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "platform/core/back_screen.h"
#include "platform/core/frames.h"
#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/pump.h"
#include "platform/core/question_box.h"
#include "platform/core/window_state.h"
#include "platform/input.h"
#include "platform/x11/events.h"
#include "platform/x11/scan_codes.h"
#include "platform/x11/window_scale.h"

namespace tavolen::platform {
namespace {

using core::QuestionBox;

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
  explicit PixelsUnder(const core::Rect& area)
      : area_(core::Intersect(area, core::Rect{0, 0, core::kScreenWidth, core::kScreenHeight})),
        copy_(static_cast<std::size_t>(area_.w) * static_cast<std::size_t>(area_.h)) {
    const core::Image saved = Saved();
    const core::Image& screen = core::BackScreen();
    for (int row = 0; row < area_.h; ++row) {
      std::copy_n(screen.Row(area_.y + row) + area_.x, area_.w, saved.Row(row));
    }
  }
  ~PixelsUnder() { core::DrawImage(core::BackScreen(), Saved(), area_.x, area_.y); }
  PixelsUnder(const PixelsUnder&) = delete;
  PixelsUnder& operator=(const PixelsUnder&) = delete;

 private:
  core::Image Saved() { return core::Image{copy_.data(), area_.w, area_.h, area_.w, core::DrawForm::Copy}; }
  core::Rect area_;
  std::vector<core::Pixel> copy_;
};

void Redraw(const QuestionBox& box, int pushed) {
  core::DrawQuestionBox(core::BackScreen(), box, pushed);
  os::ShowBackScreen();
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
  const int under = core::ButtonAt(box, x11::GamePixel(mouse.x), x11::GamePixel(mouse.y));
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
      if (core::WindowClosed()) return 0;
      const int answer = Follow(event, box, buttons, pending);
      if (answer != 0) return answer;
    }
    if (core::WindowClosed()) return 0;
    core::ServiceDevices();
    os::WaitForActivity(core::kLongestWaitMs);
  }
}

}  // namespace

int AskQuestion(const char* caption, const char* text, Buttons buttons) {
  if (core::BackScreen().pixels == nullptr || core::WindowClosed()) return 0;
  os::TakeEvents();  // whatever was pressed before the box opened cannot answer it
  if (core::WindowClosed()) return 0;
  const QuestionBox box = core::LayOutQuestionBox(caption, text, buttons);
  int answer = 0;
  {
    const PixelsUnder under(box.area);
    Redraw(box, -1);
    answer = AwaitAnswer(box, buttons);
  }
  core::MarkWindowCovered();
  core::DropLatches();
  core::NoteInput();
  return answer;
}

}  // namespace tavolen::platform
