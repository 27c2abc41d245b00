/*
 * Translates SDL's physical key codes into DirectInput numbers through one constant table, and
 * separately tells which keys count as lock keys. The two functions share no state and do not
 * consult each other, so a key can be a lock key without having a DirectInput number. Supporting
 * another key takes a table entry, and a case in the switch as well if it is a lock key.
 */
#include "platform/sdl/scan_codes.h"

#include <array>

namespace tavolen::platform::sdl {
namespace {

// One row of the table. Lookup goes from sdl to directInput, so an SDL scancode should appear
// once: of two rows with the same one, the later would never be reached. The order of the rows has
// no other effect.
struct KeyPair {
  SDL_Scancode sdl;
  // Must lie between 1 and 255: 0 is the answer for a key without a row, and kDirectInputCodes
  // bounds the range at 256. The right-hand twin of a key has its own number, as with left Ctrl at
  // 29 and right Ctrl at 29 + 128 = 157.
  int directInput;
};

// The PC keyboard's set-1 codes, extended keys with 0x80 added, as DirectInput numbers them.
// clang-format off
constexpr std::array kKeys{
    KeyPair{SDL_SCANCODE_ESCAPE, 1},         KeyPair{SDL_SCANCODE_1, 2},
    KeyPair{SDL_SCANCODE_2, 3},              KeyPair{SDL_SCANCODE_3, 4},
    KeyPair{SDL_SCANCODE_4, 5},              KeyPair{SDL_SCANCODE_5, 6},
    KeyPair{SDL_SCANCODE_6, 7},              KeyPair{SDL_SCANCODE_7, 8},
    KeyPair{SDL_SCANCODE_8, 9},              KeyPair{SDL_SCANCODE_9, 10},
    KeyPair{SDL_SCANCODE_0, 11},             KeyPair{SDL_SCANCODE_MINUS, 12},
    KeyPair{SDL_SCANCODE_EQUALS, 13},        KeyPair{SDL_SCANCODE_BACKSPACE, 14},
    KeyPair{SDL_SCANCODE_TAB, 15},           KeyPair{SDL_SCANCODE_Q, 16},
    KeyPair{SDL_SCANCODE_W, 17},             KeyPair{SDL_SCANCODE_E, 18},
    KeyPair{SDL_SCANCODE_R, 19},             KeyPair{SDL_SCANCODE_T, 20},
    KeyPair{SDL_SCANCODE_Y, 21},             KeyPair{SDL_SCANCODE_U, 22},
    KeyPair{SDL_SCANCODE_I, 23},             KeyPair{SDL_SCANCODE_O, 24},
    KeyPair{SDL_SCANCODE_P, 25},             KeyPair{SDL_SCANCODE_LEFTBRACKET, 26},
    KeyPair{SDL_SCANCODE_RIGHTBRACKET, 27},  KeyPair{SDL_SCANCODE_RETURN, 28},
    KeyPair{SDL_SCANCODE_LCTRL, 29},         KeyPair{SDL_SCANCODE_A, 30},
    KeyPair{SDL_SCANCODE_S, 31},             KeyPair{SDL_SCANCODE_D, 32},
    KeyPair{SDL_SCANCODE_F, 33},             KeyPair{SDL_SCANCODE_G, 34},
    KeyPair{SDL_SCANCODE_H, 35},             KeyPair{SDL_SCANCODE_J, 36},
    KeyPair{SDL_SCANCODE_K, 37},             KeyPair{SDL_SCANCODE_L, 38},
    KeyPair{SDL_SCANCODE_SEMICOLON, 39},     KeyPair{SDL_SCANCODE_APOSTROPHE, 40},
    KeyPair{SDL_SCANCODE_GRAVE, 41},         KeyPair{SDL_SCANCODE_LSHIFT, 42},
    KeyPair{SDL_SCANCODE_BACKSLASH, 43},     KeyPair{SDL_SCANCODE_Z, 44},
    KeyPair{SDL_SCANCODE_X, 45},             KeyPair{SDL_SCANCODE_C, 46},
    KeyPair{SDL_SCANCODE_V, 47},             KeyPair{SDL_SCANCODE_B, 48},
    KeyPair{SDL_SCANCODE_N, 49},             KeyPair{SDL_SCANCODE_M, 50},
    KeyPair{SDL_SCANCODE_COMMA, 51},         KeyPair{SDL_SCANCODE_PERIOD, 52},
    KeyPair{SDL_SCANCODE_SLASH, 53},         KeyPair{SDL_SCANCODE_RSHIFT, 54},
    KeyPair{SDL_SCANCODE_KP_MULTIPLY, 55},   KeyPair{SDL_SCANCODE_LALT, 56},
    KeyPair{SDL_SCANCODE_SPACE, 57},         KeyPair{SDL_SCANCODE_CAPSLOCK, 58},
    KeyPair{SDL_SCANCODE_F1, 59},            KeyPair{SDL_SCANCODE_F2, 60},
    KeyPair{SDL_SCANCODE_F3, 61},            KeyPair{SDL_SCANCODE_F4, 62},
    KeyPair{SDL_SCANCODE_F5, 63},            KeyPair{SDL_SCANCODE_F6, 64},
    KeyPair{SDL_SCANCODE_F7, 65},            KeyPair{SDL_SCANCODE_F8, 66},
    KeyPair{SDL_SCANCODE_F9, 67},            KeyPair{SDL_SCANCODE_F10, 68},
    KeyPair{SDL_SCANCODE_NUMLOCKCLEAR, 69},  KeyPair{SDL_SCANCODE_SCROLLLOCK, 70},
    KeyPair{SDL_SCANCODE_KP_7, 71},          KeyPair{SDL_SCANCODE_KP_8, 72},
    KeyPair{SDL_SCANCODE_KP_9, 73},          KeyPair{SDL_SCANCODE_KP_MINUS, 74},
    KeyPair{SDL_SCANCODE_KP_4, 75},          KeyPair{SDL_SCANCODE_KP_5, 76},
    KeyPair{SDL_SCANCODE_KP_6, 77},          KeyPair{SDL_SCANCODE_KP_PLUS, 78},
    KeyPair{SDL_SCANCODE_KP_1, 79},          KeyPair{SDL_SCANCODE_KP_2, 80},
    KeyPair{SDL_SCANCODE_KP_3, 81},          KeyPair{SDL_SCANCODE_KP_0, 82},
    KeyPair{SDL_SCANCODE_KP_PERIOD, 83},     KeyPair{SDL_SCANCODE_NONUSBACKSLASH, 86},
    KeyPair{SDL_SCANCODE_F11, 87},           KeyPair{SDL_SCANCODE_F12, 88},
    KeyPair{SDL_SCANCODE_INTERNATIONAL2, 112},  // Kana
    KeyPair{SDL_SCANCODE_INTERNATIONAL1, 115},  // Ro
    KeyPair{SDL_SCANCODE_INTERNATIONAL4, 121},  // Convert
    KeyPair{SDL_SCANCODE_INTERNATIONAL5, 123},  // No convert
    KeyPair{SDL_SCANCODE_INTERNATIONAL3, 125},  // Yen
    KeyPair{SDL_SCANCODE_KP_ENTER, 156},     KeyPair{SDL_SCANCODE_RCTRL, 157},
    KeyPair{SDL_SCANCODE_KP_DIVIDE, 181},    KeyPair{SDL_SCANCODE_PRINTSCREEN, 183},
    KeyPair{SDL_SCANCODE_RALT, 184},         KeyPair{SDL_SCANCODE_PAUSE, 197},
    KeyPair{SDL_SCANCODE_HOME, 199},         KeyPair{SDL_SCANCODE_UP, 200},
    KeyPair{SDL_SCANCODE_PAGEUP, 201},       KeyPair{SDL_SCANCODE_LEFT, 203},
    KeyPair{SDL_SCANCODE_RIGHT, 205},        KeyPair{SDL_SCANCODE_END, 207},
    KeyPair{SDL_SCANCODE_DOWN, 208},         KeyPair{SDL_SCANCODE_PAGEDOWN, 209},
    KeyPair{SDL_SCANCODE_INSERT, 210},       KeyPair{SDL_SCANCODE_DELETE, 211},
    KeyPair{SDL_SCANCODE_LGUI, 219},         KeyPair{SDL_SCANCODE_RGUI, 220},
    KeyPair{SDL_SCANCODE_APPLICATION, 221},
};
// clang-format on

}  // namespace

// Walks the table from the front until the scancode matches. SDL_SCANCODE_UP passes the main block
// and the keypad and stops at its row with 200, while the keypad's 8, a different scancode, gives
// 72.
int DirectInputCode(SDL_Scancode scancode) {
  for (const KeyPair& key : kKeys) {
    if (key.sdl == scancode) return key.directInput;
  }
  // Reached for keys without a row, such as F13 or the LANG keys. Since Esc has the lowest number,
  // 1, the 0 cannot be mistaken for a key.
  return 0;
}

// Decides by SDL scancode rather than by DirectInput number, because some of these keys have no
// number: Caps Lock translates to 58, but LANG5 translates to 0 and could not be told from an
// unknown key.
bool IsLockKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    // The same key that the table lists as Kana, number 112; the other INTERNATIONAL keys are
    // ordinary keys here.
    case SDL_SCANCODE_INTERNATIONAL2:
    // In the USB usage tables the LANG codes are the input-mode keys of Korean and Japanese
    // keyboards, for example Hangul for LANG1 and Zenkaku/Hankaku for LANG5.
    case SDL_SCANCODE_LANG1:
    case SDL_SCANCODE_LANG2:
    case SDL_SCANCODE_LANG3:
    case SDL_SCANCODE_LANG4:
    case SDL_SCANCODE_LANG5:
      return true;
    // Shift, Ctrl and Alt land here too, so they are not treated as lock keys.
    default:
      return false;
  }
}

}  // namespace tavolen::platform::sdl
