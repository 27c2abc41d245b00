// The stand-in platform for tests: no window, no clock. Tests script the input state and the answers to
// questions, and read back the draw calls of every presented frame.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/port_mapping.h"
#include "platform/question.h"

namespace tavolen::platform::headless {

struct InputState {
  std::array<unsigned char, 256> keys{};  // by scan code: nonzero while held
  int mouseButtons = 0;
  int mouseX = 0;
  int mouseY = 0;
};

struct Hooks {
  // After each present; frame counts the presents so far (1 after the first).
  std::function<void(int frame)> afterPresent;
  // Answers a question; without it YesNo questions get kIdNo and Ok questions kIdOk.
  std::function<int(const char* caption, const char* text, Buttons buttons)> answer;
  // Runs inside WaitForKey, before it returns; the test sets the keys it wants the menu to see.
  std::function<void()> waitForKey;
  // Runs at every ProcessMessage call.
  std::function<void()> pump;
};

struct Options {
  bool startFails = false;         // StartKit reports -1
  bool backScreenFails = false;    // SelectBackScreen reports -1
  bool clearFails = false;         // ClearScreen reports -1
  bool logToFile = false;          // write Log.txt in the working directory too
  // Paths that LoadPicture treats as missing (logged and -1), e.g. "./pictures/bk.png".
  std::vector<std::string> missingPictures;
};

// Returns the backend to its state before StartKit, with new options; hooks and input are emptied.
void Reset(const Options& options = {});

InputState& Input();
Hooks& GetHooks();

// Closes the window: from now on ProcessMessage reports it closed and WaitForKey returns at once.
void CloseWindow();

// Result: the number of presents so far.
int PresentCount();
// The draw calls made between the previous present and the latest one, and those made since the latest.
const DrawList& LastPresented();
const DrawList& Pending();

// Result: the handle LoadPicture gave for this path, or -1 when it was not loaded or failed.
int PictureHandle(const char* path);

// The life-cycle and loading calls, in the order they were made, e.g. "StartKit" or
// "LoadPicture ./pictures/back.png". Frame calls are not listed.
const std::vector<std::string>& KitCalls();

// The questions asked so far: caption and text, in order.
struct Question {
  std::array<char, 64> caption{};
  std::array<char, 128> text{};
  Buttons buttons = Buttons::Ok;
  int frame = 0;  // presents made before it was asked
};
const std::vector<Question>& Questions();

// Result: the calls to WaitForKey so far.
int WaitForKeyCount();

// Hands news to the port-mapping stand-in, as the helper would: the next TakePortMappingNews gets it.
// StartPortMapping, EndPortMapping and FinishPortMapping are listed in KitCalls ("StartPortMapping 50091").
void PublishPortMappingNews(const PortMappingNews& news);

// Result: the calls to WakePump so far, from any thread (Reset does not forget them).
int WakeCount();

}  // namespace tavolen::platform::headless
