// The board screen's keys for the player's aids, read as presses: a key counts in the frame in which it
// is first seen held, not again while it stays down.
#pragma once

#include <array>

namespace tavolen {

// DirectInput scan codes of the aids' keys.
namespace keys {
inline constexpr int kF1 = 0x3B;
inline constexpr int kL = 0x26;
inline constexpr int kH = 0x23;
inline constexpr int kA = 0x1E;
inline constexpr int kS = 0x1F;
inline constexpr int kN = 0x31;
inline constexpr int kZ = 0x2C;
inline constexpr int kY = 0x15;
inline constexpr int kBackSpace = 0x0E;
inline constexpr int kLeftControl = 0x1D;
inline constexpr int kRightControl = 0x9D;
inline constexpr int kLeftShift = 0x2A;
inline constexpr int kRightShift = 0x36;
}  // namespace keys

enum class AidAction { None, Help, NextLevel, PreviousLevel, Undo, Redo, NewGame, Save, Hint, Analysis };

class AidKeys {
 public:
  // Reads the aids' keys once for this frame (every key and the left button too when everyKey: a read
  // takes a latched press, so the keys and the button the board screen reads itself are left alone
  // otherwise). Result: the action of the key pressed in it (the first in the order of AidAction when
  // several are), or None.
  AidAction Read(bool everyKey);
  // Result: 1 when a key read at the last Read, or the left button, was pressed.
  int AnyPressed() const { return anyPressed_; }
  // Takes every key and the button as they are held now, so that only later presses count.
  void TakeHeldKeys();
  // Forgets what was held (a new run).
  void Forget();

 private:
  // Result: 1 when the key is held now and was not at the last Read.
  int Pressed(int scanCode) const;
  void ReadKey(int scanCode);
  void ReadEveryKey();
  int Held(int scanCode) const { return held_[static_cast<unsigned>(scanCode)]; }

  std::array<unsigned char, 256> held_{};
  std::array<unsigned char, 256> before_{};
  unsigned char buttonBefore_ = 0;
  int anyPressed_ = 0;
};

}  // namespace tavolen
