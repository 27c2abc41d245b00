// A fixed-capacity record of the draw calls that make up one frame. The headless backend keeps it for
// tests; the window backend compares it with the last presented frame to skip repeated frames.
#pragma once

#include <array>
#include <cstdint>

#include "platform/draw.h"

namespace tavolen::platform {

enum class DrawKind : std::uint8_t { Clear, Picture, Stretched, Text };

struct DrawCall {
  DrawKind kind = DrawKind::Clear;
  int x = 0;
  int y = 0;
  int right = 0;   // Stretched only
  int bottom = 0;  // Stretched only
  int handle = -1;
  int fontSize = 0;  // Text only
  Colour colour = 0;
  char text[264] = {};  // Text only: up to 263 bytes, zero-terminated

  bool operator==(const DrawCall& other) const;
};

class DrawList {
 public:
  static constexpr int kCapacity = 512;

  DrawList() = default;
  DrawList(const DrawList& other) { *this = other; }
  // Copies only the calls in use.
  DrawList& operator=(const DrawList& other);

  void Reset();
  // Appends a call; calls beyond the capacity are counted in Dropped() and not kept.
  void Add(const DrawCall& call);
  void AddClear();
  void AddPicture(int x, int y, int handle);
  void AddStretched(int left, int top, int right, int bottom, int handle);
  void AddText(int x, int y, const char* text, int fontSize, Colour colour);

  int Count() const { return count_; }
  int Dropped() const { return dropped_; }
  const DrawCall& operator[](int index) const { return calls_[static_cast<unsigned>(index)]; }
  // Result: true when both hold the same calls in the same order.
  bool SameAs(const DrawList& other) const;

 private:
  std::array<DrawCall, kCapacity> calls_{};
  int count_ = 0;
  int dropped_ = 0;
};

}  // namespace tavolen::platform
