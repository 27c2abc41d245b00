#include "platform/x11/scan_codes.h"

#include <array>

namespace tavolen::platform::x11 {
namespace {

// The kernel numbers the keys of the main block like the PC keyboard's set-1 codes, which DirectInput
// uses too; they part ways where set 1 has its extended keys (DirectInput adds 0x80 to those).
constexpr unsigned kXOffset = 8;
constexpr unsigned kLastSharedKey = 88;  // F12

struct KeyPair {
  unsigned kernel;
  int directInput;
};

// clang-format off
constexpr std::array kExtendedKeys{
    KeyPair{85, 148},   // Kanji (Zenkaku/Hankaku)
    KeyPair{89, 115},   // Ro
    KeyPair{92, 121},   // Convert (Henkan)
    KeyPair{93, 112},   // Kana (Katakana/Hiragana)
    KeyPair{94, 123},   // No convert (Muhenkan)
    KeyPair{96, 156},   // keypad Enter
    KeyPair{97, 157},   // right Ctrl
    KeyPair{98, 181},   // keypad /
    KeyPair{99, 183},   // Print Screen
    KeyPair{100, 184},  // right Alt
    KeyPair{102, 199},  // Home
    KeyPair{103, 200},  // Up
    KeyPair{104, 201},  // Page Up
    KeyPair{105, 203},  // Left
    KeyPair{106, 205},  // Right
    KeyPair{107, 207},  // End
    KeyPair{108, 208},  // Down
    KeyPair{109, 209},  // Page Down
    KeyPair{110, 210},  // Insert
    KeyPair{111, 211},  // Delete
    KeyPair{119, 197},  // Pause
    KeyPair{124, 125},  // Yen
    KeyPair{125, 219},  // left Windows
    KeyPair{126, 220},  // right Windows
    KeyPair{127, 221},  // Menu
};
// clang-format on

// The kernel's numbers of Caps Lock, Num Lock, Scroll Lock, Zenkaku/Hankaku (Kanji), Katakana,
// Hiragana, Katakana/Hiragana (Kana), Hangeul and Hanja.
constexpr std::array<unsigned, 9> kLockKeys{58, 69, 70, 85, 90, 91, 93, 122, 123};

}  // namespace

int DirectInputCode(unsigned keyCode) {
  if (keyCode <= kXOffset) return 0;
  const unsigned kernel = keyCode - kXOffset;
  // 84 has no key, and 85 (Zenkaku/Hankaku) is a key DirectInput numbers elsewhere.
  if (kernel <= kLastSharedKey && kernel != 84 && kernel != 85) return static_cast<int>(kernel);
  for (const KeyPair& key : kExtendedKeys) {
    if (key.kernel == kernel) return key.directInput;
  }
  return 0;
}

bool IsLockKey(unsigned keyCode) {
  if (keyCode <= kXOffset) return false;
  for (unsigned lock : kLockKeys) {
    if (lock == keyCode - kXOffset) return true;
  }
  return false;
}

}  // namespace tavolen::platform::x11
