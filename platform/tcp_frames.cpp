/*
 * Splits a received byte stream into frames and builds frames to send, each a 4-byte little-endian
 * length and then the payload. Feed carries a partial header or body over from call to call and
 * stores payload in a ring; Take hands out only bytes of completed frames. SendQueue keeps its
 * bytes contiguous from the start of its buffer.
 */
#include "platform/tcp_frames.h"

#include <algorithm>
#include <cstring>

namespace tavolen::platform {

FrameReader::Status FrameReader::Feed(const std::uint8_t* bytes, int count) {
  while (count > 0 && !broken_) {
    if (!inBody_) {
      const int step = std::min(count, 4 - headerUsed_);
      std::memcpy(header_.data() + headerUsed_, bytes, static_cast<std::size_t>(step));
      headerUsed_ += step;
      bytes += step;
      count -= step;
      if (headerUsed_ < 4) break;
      headerUsed_ = 0;
      bodyLength_ = static_cast<std::uint32_t>(header_[0]) | static_cast<std::uint32_t>(header_[1]) << 8 |
                    static_cast<std::uint32_t>(header_[2]) << 16 |
                    static_cast<std::uint32_t>(header_[3]) << 24;
      // Compared unsigned, before the casts to int below, so a huge length cannot turn negative
      // there.
      if (bodyLength_ > static_cast<std::uint32_t>(kMaxFramePayload)) {
        rejectedLength_ = bodyLength_;
        broken_ = true;
        return Status::Oversize;
      }
      // An empty frame has no body, so the next byte begins another header.
      inBody_ = bodyLength_ > 0;
      continue;
    }
    const int step = std::min(count, static_cast<int>(bodyLength_) - partial_);
    if (step > Room()) {
      // None of this step is stored, and later calls skip their bytes until Clear.
      broken_ = true;
      return Status::Full;
    }
    StorePayload(bytes, step);
    bytes += step;
    count -= step;
    if (partial_ == static_cast<int>(bodyLength_)) {
      complete_ += partial_;
      partial_ = 0;
      inBody_ = false;
    }
  }
  return Status::Ok;
}

void FrameReader::StorePayload(const std::uint8_t* bytes, int count) {
  // With a capacity of 10, head_ 6, complete_ 2 and partial_ 1, three bytes start at 9: one goes
  // there, two wrap to 0.
  const int at = (head_ + complete_ + partial_) % kCapacity;
  const int first = std::min(count, kCapacity - at);
  std::memcpy(ring_.data() + at, bytes, static_cast<std::size_t>(first));
  std::memcpy(ring_.data(), bytes + first, static_cast<std::size_t>(count - first));
  partial_ += count;
}

int FrameReader::Take(void* out, int count) {
  // All or nothing: asking for more than is complete takes no bytes.
  if (count < 0 || count > complete_) return -1;
  if (count == 0) return 0;
  auto* target = static_cast<std::uint8_t*>(out);
  const int first = std::min(count, kCapacity - head_);
  std::memcpy(target, ring_.data() + head_, static_cast<std::size_t>(first));
  std::memcpy(target + first, ring_.data(), static_cast<std::size_t>(count - first));
  head_ = (head_ + count) % kCapacity;
  complete_ -= count;
  return 0;
}

void FrameReader::Clear() {
  head_ = complete_ = partial_ = headerUsed_ = 0;
  bodyLength_ = rejectedLength_ = 0;
  inBody_ = broken_ = false;
}

int SendQueue::AppendFrame(const void* bytes, int count) {
  if (count < 0 || count > kMaxFramePayload || count + 4 > kCapacity - used_) return 0;
  const auto length = static_cast<std::uint32_t>(count);
  // Lowest byte first: a count of 300 is written as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i)
    bytes_[static_cast<unsigned>(used_ + i)] = static_cast<std::uint8_t>(length >> (8 * i));
  if (count > 0) std::memcpy(bytes_.data() + used_ + 4, bytes, static_cast<std::size_t>(count));
  used_ += count + 4;
  return 1;
}

void SendQueue::Consume(int count) {
  count = std::clamp(count, 0, used_);
  // The ranges can overlap, which memmove allows and memcpy does not.
  std::memmove(bytes_.data(), bytes_.data() + count, static_cast<std::size_t>(used_ - count));
  used_ -= count;
}

}  // namespace tavolen::platform
