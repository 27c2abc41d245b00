/*
 * Turns the polled state of keys into single presses by comparing two snapshots, held_ and
 * before_. Read moves the old snapshot aside, polls the keys and picks one action from the
 * differences. A narrow read polls just kAidKeys, so the other entries of held_ keep their last
 * polled state.
 */
#include "app/aid_keys.h"

#include "platform/input.h"

namespace tavolen {
namespace {

constexpr int kAidKeys[] = {keys::kF1,
                            keys::kL,
                            keys::kH,
                            keys::kA,
                            keys::kS,
                            keys::kN,
                            keys::kZ,
                            keys::kY,
                            keys::kBackSpace,
                            keys::kLeftControl,
                            keys::kRightControl,
                            keys::kLeftShift,
                            keys::kRightShift};

}  // namespace

AidAction AidKeys::Read(bool everyKey) {
  // Must come before any ReadKey: once held_ is overwritten, the old state is gone and no press
  // could be told from a held key.
  before_ = held_;
  anyPressed_ = 0;
  if (everyKey) {
    ReadEveryKey();
  } else {
    for (const int code : kAidKeys) ReadKey(code);
  }
  const bool control = Held(keys::kLeftControl) != 0 || Held(keys::kRightControl) != 0;
  const bool shift = Held(keys::kLeftShift) != 0 || Held(keys::kRightShift) != 0;
  if (Pressed(keys::kF1) != 0) return AidAction::Help;
  // The order of these tests settles overlaps. Ctrl+Shift+Z fails the !shift test for Undo and
  // falls through to Redo; plain Y or N does nothing without Control.
  if (Pressed(keys::kL) != 0) return shift ? AidAction::PreviousLevel : AidAction::NextLevel;
  if (Pressed(keys::kBackSpace) != 0 || (control && !shift && Pressed(keys::kZ) != 0)) return AidAction::Undo;
  if (control && (Pressed(keys::kY) != 0 || (shift && Pressed(keys::kZ) != 0))) return AidAction::Redo;
  if (control && Pressed(keys::kN) != 0) return AidAction::NewGame;
  if (Pressed(keys::kS) != 0) return AidAction::Save;
  if (!control && Pressed(keys::kH) != 0) return AidAction::Hint;
  if (!control && Pressed(keys::kA) != 0) return AidAction::Analysis;
  return AidAction::None;
}

void AidKeys::TakeHeldKeys() {
  ReadEveryKey();
  // Makes both snapshots equal, so Pressed gives 0 for a key already down until it is released and
  // pressed again.
  before_ = held_;
  anyPressed_ = 0;
}

void AidKeys::Forget() {
  held_.fill(0);
  before_.fill(0);
  buttonBefore_ = 0;
  anyPressed_ = 0;
}

int AidKeys::Pressed(int scanCode) const {
  const auto code = static_cast<unsigned>(scanCode);
  return held_[code] != 0 && before_[code] == 0 ? 1 : 0;
}

void AidKeys::ReadKey(int scanCode) {
  held_[static_cast<unsigned>(scanCode)] = platform::CheckKey(scanCode) != 0 ? 1 : 0;
  anyPressed_ |= Pressed(scanCode);
}

void AidKeys::ReadEveryKey() {
  // Code 0 is not polled, so its entry stays 0.
  for (int code = 1; code < static_cast<int>(held_.size()); ++code) ReadKey(code);
  const unsigned char button = (platform::GetMouseButtons() & platform::kMouseLeft) != 0 ? 1 : 0;
  anyPressed_ |= button != 0 && buttonBefore_ == 0 ? 1 : 0;
  buttonBefore_ = button;
}

}  // namespace tavolen
