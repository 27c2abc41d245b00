#include "platform/win32/scan_codes.h"

#include <windows.h>

#include <array>

#include "platform/core/input_state.h"

namespace tavolen::platform::win32 {
namespace {

constexpr unsigned kLastScanCode = 0x7F;
// Pause is sent as the scan code of Num Lock without the extended flag, and Num Lock with it: DirectInput
// has them the other way round.
constexpr int kDirectInputNumLock = 0x45;
constexpr int kDirectInputPause = 0xC5;

// Caps Lock, Num Lock, Scroll Lock, Kana, Kanji, and the mode keys of a Japanese keyboard (alphanumeric,
// katakana, hiragana, half and full width, romaji).
constexpr std::array<unsigned, 11> kLockKeys{VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_KANA, VK_KANJI, 0xF0,
                                             0xF1,       0xF2,       0xF3,      0xF4,    0xF5};

}  // namespace

int DirectInputCode(unsigned scanCode, bool extended, unsigned virtualKey) {
  if (virtualKey == VK_PAUSE) return kDirectInputPause;
  if (virtualKey == VK_NUMLOCK) return kDirectInputNumLock;
  if (scanCode == 0 || scanCode > kLastScanCode) return 0;
  return static_cast<int>(scanCode | (extended ? 0x80u : 0u));
}

unsigned OsKeyOf(unsigned scanCode, bool extended) {
  if (scanCode == 0 || scanCode > 0xFF) return core::kOsKeys;
  return scanCode | (extended ? 0x100u : 0u);
}

bool IsLockKey(unsigned virtualKey) {
  for (unsigned lock : kLockKeys) {
    if (lock == virtualKey) return true;
  }
  return false;
}

}  // namespace tavolen::platform::win32
