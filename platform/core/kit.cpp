// The window layer's life cycle: StartKit makes everything ready in the order start-up needs it, and
// ShutdownKit takes it all down again.
#include "platform/kit.h"

#include <cstdio>

#include "platform/core/back_screen.h"
#include "platform/core/frames.h"
#include "platform/core/input_state.h"
#include "platform/core/os.h"
#include "platform/core/picture_prefetch.h"
#include "platform/core/pictures.h"
#include "platform/core/text_atlas.h"
#include "platform/core/window_state.h"
#include "platform/log.h"
#include "platform/tcp.h"

namespace tavolen::platform {
namespace {

char windowTitle[256] = "Tavolen";
bool windowedWanted = true;

void CloseEverything() {
  CloseAllNetWork();
  os::StopPads();
  core::StopPicturePrefetch();
  core::FreePictures();
  core::FreeTextAtlas();
  core::StopBackScreen();
  os::CloseWindow();
  core::ResetFrames();
  core::ResetWindowState();
  os::ReleaseSingleCopyLock();
}

}  // namespace

void ChooseWindowedMode(int windowed) {
  windowedWanted = windowed != 0;
}

void SetWindowTitle(const char* title) {
  std::snprintf(windowTitle, sizeof windowTitle, "%s", title != nullptr ? title : "");
}

int StartKit() {
  using namespace core;
  if (WindowOpen()) return 0;
  // The log stays in memory until the single-copy check has decided which file it may write: a copy
  // refused because another runs in this folder must not wipe that copy's Log.txt.
  OpenLog(nullptr);
  if (!os::TakeSingleCopyLock(windowTitle)) {
    KeepLogIn("Log.txt", LogFileStart::Appended);
    LogSecondCopy();
    CloseLog();
    return -1;
  }
  KeepLogIn("Log.txt", LogFileStart::Afresh);
  // The pictures are decoded on a second thread while the window is being made.
  StartPicturePrefetch();
  ResetWindowState();
  if (!os::OpenWindow(windowTitle) || !StartBackScreen()) {
    CloseEverything();
    CloseLog();
    return -1;
  }
  NoteWindowOpen(true);
  if (!windowedWanted) LogLine("full screen was asked for; the game runs in a window");
  BuildTextAtlas();
  ResetInput();
  ResetFrames();
  ResetFontSize();
  return 0;
}

int SelectBackScreen() {
  return core::WindowOpen() ? 0 : -1;
}

int SetScreenMode(int width, int height, int, int) {
  // The window is made at this size, centred, and cannot be resized; other sizes are not offered.
  if (!core::WindowOpen() || width != core::kScreenWidth || height != core::kScreenHeight) return -1;
  return 0;
}

void ShowMouseCursor(int visible) {
  if (core::WindowOpen()) os::ShowCursor(visible != 0);
}

void ShutdownKit() {
  CloseEverything();
  CloseLog();
}

}  // namespace tavolen::platform
