// The questions are Windows' own message boxes, owned by the game window: the box stands over it (centred
// there, no task-bar button of its own), the window is disabled while it is open, and the window is
// active again when it closes. The game stands still until the user answers; the window repaints itself
// meanwhile from the back screen.
#include "platform/question.h"

#include <windows.h>

#include "platform/core/frames.h"
#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window.h"

namespace tavolen::platform {
namespace {

// Result: the mouse buttons held now, as the game's bits (1 left, 2 right, 4 middle).
int ButtonsHeldNow() {
  const auto held = [](int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; };
  return (held(VK_LBUTTON) ? kMouseLeft : 0) | (held(VK_RBUTTON) ? core::kMouseRight : 0) |
         (held(VK_MBUTTON) ? core::kMouseMiddle : 0);
}

}  // namespace

int AskQuestion(const char* caption, const char* text, Buttons buttons) {
  if (!core::WindowOpen() || core::WindowClosed()) return 0;
  os::TakeEvents();  // whatever was pressed before the box opened cannot answer it
  if (core::WindowClosed()) return 0;
  const UINT style = (buttons == Buttons::YesNo ? MB_YESNO : MB_OK) | MB_APPLMODAL | MB_SETFOREGROUND;
  const int answer = MessageBoxW(win32::GameWindow(), win32::WideText(text).c_str(),
                                 win32::WideText(caption).c_str(), style);
  if (answer == 0) LogLine("question: no message box (error %lu)", GetLastError());
  // The keys and buttons that answered went to the box, and so did the release of a button held when it
  // opened: the game starts from the buttons held now.
  core::MarkWindowCovered();
  core::ReleaseKeysAndButtons();
  core::DropLatches();
  core::NoteButtonsHeld(ButtonsHeldNow());
  if (buttons == Buttons::Ok) return kIdOk;
  return answer == IDYES ? kIdYes : kIdNo;
}

}  // namespace tavolen::platform
