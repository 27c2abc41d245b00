// Scripts the keys the title screen and the menus see: one set of held keys per wait for a key.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/input.h"

namespace tavolen::testing {

using KeySet = std::vector<int>;

inline constexpr int kEnter = platform::kKeyEnter;
inline constexpr int kUp = platform::kKeyUp;
inline constexpr int kDown = platform::kKeyDown;
inline constexpr int kEscape = platform::kKeyEscape;
inline constexpr int kLetterA = 30;

// Each wait for a key holds the next set of keys (an empty set stands for a click or another key);
// once the script is used up, the window is closed.
inline void ScriptKeys(std::vector<KeySet> script) {
  auto remaining = std::make_shared<std::vector<KeySet>>(std::move(script));
  auto next = std::make_shared<std::size_t>(0);
  platform::headless::GetHooks().waitForKey = [remaining, next] {
    auto& keys = platform::headless::Input().keys;
    keys.fill(0);
    if (*next == remaining->size()) {
      platform::headless::CloseWindow();
      return;
    }
    for (const int key : (*remaining)[(*next)++]) keys[static_cast<unsigned>(key)] = 1;
  };
}

}  // namespace tavolen::testing
