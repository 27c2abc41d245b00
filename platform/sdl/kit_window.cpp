#include "platform/sdl/kit_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/kit.h"
#include "platform/log.h"
#include "platform/sdl/back_screen.h"
#include "platform/sdl/event_wait.h"
#include "platform/sdl/font_file.h"
#include "platform/sdl/frames.h"
#include "platform/sdl/input_state.h"
#include "platform/sdl/pads.h"
#include "platform/sdl/picture_prefetch.h"
#include "platform/sdl/pictures.h"
#include "platform/sdl/single_copy.h"
#include "platform/sdl/text_atlas.h"
#include "platform/tcp.h"

namespace tavolen::platform::sdl {
namespace {

char windowTitle[256] = "Tavolen";
bool windowedWanted = true;
SDL_Window* window = nullptr;
bool windowClosed = false;

// Frames are copied from the back screen into the window's own framebuffer (shared memory under X11),
// never through a GPU renderer: that starts fast and needs little memory, and a board game needs no
// more. A click that gives the window the focus also counts as a click.
void SetHints() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

void LoadFont() {
  char path[1024];
  if (!FindFontFile(path, sizeof path)) {
    LogLine("text: no IPAGothic font found (last tried %s); text will not be drawn", path);
    return;
  }
  LogLine("text: font %s", path);
  BuildTextAtlas(path);
}

// Keys are read as keys and no text is ever typed, so Xlib's input method needs no compose table;
// parsing the locale's table would cost about a tenth of the start-up time.
void SkipComposeTable() {
  setenv("XCOMPOSEFILE", "/dev/null", 0);
}

// Result: where the client area starts along one axis of the desktop: centred, but moved so that its
// top-left corner stays on the desktop when the desktop is the smaller.
int CentredStart(int desktopStart, int desktopSize, int windowSize) {
  return desktopStart + std::max(0, (desktopSize - windowSize) / 2);
}

// Result: true when video, the window and the back screen are ready (the reason is logged otherwise).
bool OpenWindow() {
  SetHints();
  SkipComposeTable();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    LogLine("video could not start: %s", SDL_GetError());
    return false;
  }
  LogLine("video driver: %s", SDL_GetCurrentVideoDriver());
  if (!windowedWanted) LogLine("full screen was asked for; the game runs in a window");
  SDL_Rect desktop{0, 0, kScreenWidth, kScreenHeight};
  SDL_GetDisplayUsableBounds(0, &desktop);
  window = SDL_CreateWindow(windowTitle, CentredStart(desktop.x, desktop.w, kScreenWidth),
                            CentredStart(desktop.y, desktop.h, kScreenHeight), kScreenWidth, kScreenHeight,
                            SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    LogLine("window could not be made: %s", SDL_GetError());
    return false;
  }
  SDL_StopTextInput();  // keys are read as keys; no input method is needed
  return StartBackScreen(window);
}

void CloseEverything() {
  CloseAllNetWork();
  StopPads();
  StopPicturePrefetch();
  FreePictures();
  FreeTextAtlas();
  StopEventWait();
  StopBackScreen();
  ResetFrames();
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
  ReleaseSingleCopyLock();
}

}  // namespace

SDL_Window* GameWindow() {
  return window;
}

bool WindowClosed() {
  return windowClosed;
}

void CloseGameWindow() {
  if (windowClosed || window == nullptr) return;
  windowClosed = true;
  SDL_HideWindow(window);
}

bool WindowHasFocus() {
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

}  // namespace tavolen::platform::sdl

namespace tavolen::platform {

void ChooseWindowedMode(int windowed) {
  sdl::windowedWanted = windowed != 0;
}

void SetWindowTitle(const char* title) {
  std::snprintf(sdl::windowTitle, sizeof sdl::windowTitle, "%s", title != nullptr ? title : "");
}

int StartKit() {
  using namespace sdl;
  if (window != nullptr) return 0;
  OpenLog();
  if (!TakeSingleCopyLock(windowTitle)) {
    LogSecondCopy();
    CloseLog();
    return -1;
  }
  StartPicturePrefetch();
  if (!OpenWindow()) {
    CloseEverything();
    CloseLog();
    return -1;
  }
  LoadFont();
  StartEventWait(window);
  ResetInput();
  ResetFrames();
  ResetFontSize();
  windowClosed = false;
  SDL_ShowCursor(SDL_ENABLE);
  return 0;
}

int SelectBackScreen() {
  return sdl::window != nullptr ? 0 : -1;
}

int SetScreenMode(int width, int height, int, int) {
  // The window is made at this size, centred, and cannot be resized; other sizes are not offered.
  if (sdl::window == nullptr || width != sdl::kScreenWidth || height != sdl::kScreenHeight) return -1;
  return 0;
}

void ShowMouseCursor(int visible) {
  if (sdl::window != nullptr) SDL_ShowCursor(visible != 0 ? SDL_ENABLE : SDL_DISABLE);
}

void ShutdownKit() {
  sdl::CloseEverything();
  sdl::windowClosed = false;
  CloseLog();
}

}  // namespace tavolen::platform
