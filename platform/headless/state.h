// The headless backend's one state, shared by its source files.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace tavolen::platform::headless {

struct BackendState {
  Options options;
  InputState input;
  Hooks hooks;
  bool started = false;
  bool windowClosed = false;
  int fontSize = 16;
  int presents = 0;
  int waitForKeyCalls = 0;
  DrawList pending;
  DrawList presented;
  std::vector<std::string> pictures;  // path of each handle
  std::vector<std::string> kitCalls;
  std::vector<Question> questions;
};

BackendState& State();

// Drops news published for the port-mapping stand-in and not yet taken.
void ForgetPortMappingNews();

}  // namespace tavolen::platform::headless
