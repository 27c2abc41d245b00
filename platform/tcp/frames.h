// Fixed-size buffers for one TCP connection: the reader that turns the arriving stream into payload bytes
// of whole frames, and the queue of framed bytes waiting to be sent. Neither allocates.
#pragma once

#include <array>
#include <cstdint>

namespace tavolen::platform {

// Largest payload a frame may announce; a longer length field breaks the connection.
inline constexpr int kMaxFramePayload = 4096;

// Parses a stream of frames (4-byte little-endian length, then that many payload bytes) into a ring
// of payload bytes, and keeps where each frame ends. Only frames that arrived whole count as waiting;
// a frame without payload carries nothing and is passed over.
class FrameReader {
 public:
  static constexpr int kCapacity = 2 * kMaxFramePayload;

  enum class Status { Ok, Oversize, Full };

  // Result: how many stream bytes Feed can take now (the free room in the ring).
  int Room() const { return kCapacity - complete_ - partial_; }

  // Consumes stream bytes. Result: Ok; Oversize when a length field exceeds kMaxFramePayload, or Full
  // when more payload arrived than Room() allowed. After Oversize or Full the reader ignores the stream.
  Status Feed(const std::uint8_t* bytes, int count);

  // Result: payload bytes of whole frames not yet taken.
  int Waiting() const { return complete_; }

  // Moves count waiting payload bytes into out, across frame ends. Result: 0; -1, taking nothing, when
  // count is negative or more than Waiting().
  int Take(void* out, int count);

  // Result: the payload bytes left of the oldest whole frame (all of it unless Take took some), 0 when
  // no whole frame waits.
  int OldestFrame() const;

  // Moves what is left of the oldest whole frame into out, at most size bytes, and drops the rest of
  // that frame. Result: the bytes moved; -1, taking nothing, when no whole frame waits or size is
  // negative.
  int TakeFrame(void* out, int size);

  // The length field that broke the stream (valid after Oversize).
  std::uint32_t RejectedLength() const { return rejectedLength_; }

  void Clear();

 private:
  void StorePayload(const std::uint8_t* bytes, int count);
  void CopyOut(std::uint8_t* out, int count) const;
  // Drops count waiting payload bytes from the front, and the frames they complete.
  void Drop(int count);

  std::array<std::uint8_t, kCapacity> ring_{};
  // Payload lengths of the whole frames, oldest first, as a ring. Each holds at least one payload byte,
  // so there are never more of them than ring_ has bytes.
  std::array<std::uint16_t, kCapacity> frameLengths_{};
  int firstFrame_ = 0;  // index in frameLengths_ of the oldest whole frame
  int frames_ = 0;      // whole frames with payload not yet all taken
  int frontTaken_ = 0;  // payload bytes of the oldest whole frame that Take already took
  int head_ = 0;        // ring index of the first waiting byte
  int complete_ = 0;    // payload bytes of whole frames, starting at head_
  int partial_ = 0;     // payload bytes of the frame now arriving, stored after them
  std::array<std::uint8_t, 4> header_{};
  int headerUsed_ = 0;
  std::uint32_t bodyLength_ = 0;  // length of the frame now arriving
  bool inBody_ = false;
  bool broken_ = false;
  std::uint32_t rejectedLength_ = 0;
};

// Bytes framed for sending, oldest first. The front stays in place while a write of it is under way;
// new frames are appended behind.
class SendQueue {
 public:
  static constexpr int kCapacity = 2 * (kMaxFramePayload + 4);

  // Appends count bytes as one frame. Result: 1 when queued; 0 when count is negative, larger than
  // kMaxFramePayload, or the frame does not fit.
  int AppendFrame(const void* bytes, int count);

  const std::uint8_t* Front() const { return bytes_.data(); }
  // Result: bytes queued and not yet sent.
  int Size() const { return used_; }
  // Drops count sent bytes from the front.
  void Consume(int count);
  void Clear() { used_ = 0; }

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
  int used_ = 0;
};

}  // namespace tavolen::platform
