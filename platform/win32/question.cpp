// The questions are Windows' own message boxes, with no owner window and modal to the game's thread. The
// game stands still until the user answers; the window repaints itself meanwhile from the back screen.
#include "platform/question.h"

#include <windows.h>

#include "platform/core/frames.h"
#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/window_state.h"
#include "platform/log.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window.h"

namespace tavolen::platform {

int AskQuestion(const char* caption, const char* text, Buttons buttons) {
  if (!core::WindowOpen() || core::WindowClosed()) return 0;
  os::TakeEvents();  // whatever was pressed before the box opened cannot answer it
  if (core::WindowClosed()) return 0;
  const UINT style = (buttons == Buttons::YesNo ? MB_YESNO : MB_OK) | MB_TASKMODAL | MB_SETFOREGROUND;
  const int answer =
      MessageBoxW(nullptr, win32::WideText(text).c_str(), win32::WideText(caption).c_str(), style);
  if (answer == 0) LogLine("question: no message box (error %lu)", GetLastError());
  // The box had no owner; the game window takes the keyboard back, or the pump would wait for it.
  HWND window = win32::GameWindow();
  if (window != nullptr && !core::WindowClosed()) SetForegroundWindow(window);
  // The keys and buttons that answered went to the box; the game starts from what is held after it.
  core::MarkWindowCovered();
  core::DropLatches();
  core::NoteInput();
  if (buttons == Buttons::Ok) return kIdOk;
  return answer == IDYES ? kIdYes : kIdNo;
}

}  // namespace tavolen::platform
