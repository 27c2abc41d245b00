/*
 * Records draw calls in order in a fixed array and compares two recordings. Slots from count_ on
 * may still hold calls of earlier frames, so copying and comparing stop at count_, and Reset only
 * zeroes the counters.
 */
#include "platform/draw_list.h"

#include <algorithm>
#include <cstring>

namespace tavolen::platform {

bool DrawCall::operator==(const DrawCall& other) const {
  return kind == other.kind && x == other.x && y == other.y && right == other.right &&
         bottom == other.bottom && handle == other.handle && fontSize == other.fontSize &&
         colour == other.colour && std::strcmp(text, other.text) == 0;
}

DrawList& DrawList::operator=(const DrawList& other) {
  if (this == &other) return *this;
  std::copy_n(other.calls_.begin(), other.count_, calls_.begin());
  count_ = other.count_;
  dropped_ = other.dropped_;
  return *this;
}

void DrawList::Reset() {
  count_ = 0;
  dropped_ = 0;
}

void DrawList::Add(const DrawCall& call) {
  if (count_ == kCapacity) {
    ++dropped_;
    return;
  }
  calls_[static_cast<unsigned>(count_++)] = call;
}

void DrawList::AddClear() { Add(DrawCall{}); }

void DrawList::AddPicture(int x, int y, int handle) {
  DrawCall call;
  call.kind = DrawKind::Picture;
  call.x = x;
  call.y = y;
  call.handle = handle;
  Add(call);
}

void DrawList::AddStretched(int left, int top, int right, int bottom, int handle) {
  DrawCall call;
  call.kind = DrawKind::Stretched;
  call.x = left;
  call.y = top;
  call.right = right;
  call.bottom = bottom;
  call.handle = handle;
  Add(call);
}

void DrawList::AddText(int x, int y, const char* text, int fontSize, Colour colour) {
  // Tests the capacity itself, as Add does, because the call is built directly in its slot rather
  // than copied in with its whole text buffer.
  if (count_ == kCapacity) {
    ++dropped_;
    return;
  }
  DrawCall& call = calls_[static_cast<unsigned>(count_++)];
  // Clears what an earlier frame left in the slot. The zeroed text also keeps its last byte 0,
  // since strncpy writes at most 263 bytes.
  call = DrawCall{};
  call.kind = DrawKind::Text;
  call.x = x;
  call.y = y;
  call.fontSize = fontSize;
  call.colour = colour;
  std::strncpy(call.text, text, sizeof call.text - 1);
}

bool DrawList::SameAs(const DrawList& other) const {
  // Dropped calls were not kept, so a list that lost some never counts as the same.
  if (count_ != other.count_ || dropped_ != 0 || other.dropped_ != 0) return false;
  for (int i = 0; i < count_; ++i) {
    if (!(calls_[static_cast<unsigned>(i)] == other.calls_[static_cast<unsigned>(i)])) return false;
  }
  return true;
}

}  // namespace tavolen::platform
