/*
 * Cuts an incoming byte stream into length-prefixed frames and builds such frames for sending.
 * Feed gathers a header and then a body over as many calls as the bytes take, and StorePayload
 * puts the body behind the whole frames in the ring. The last byte of a body is what makes it
 * visible to Take and TakeFrame. Both copy with CopyOut first and then Drop, which keeps the byte
 * count and the frame lengths in step.
 */
#include "platform/tcp/frames.h"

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
      // The stream may split a header anywhere: the bytes so far stay in header_ and the next call
      // goes on from headerUsed_.
      if (headerUsed_ < 4) break;
      headerUsed_ = 0;
      bodyLength_ = static_cast<std::uint32_t>(header_[0]) | static_cast<std::uint32_t>(header_[1]) << 8 |
                    static_cast<std::uint32_t>(header_[2]) << 16 |
                    static_cast<std::uint32_t>(header_[3]) << 24;
      // Compared while still unsigned: a length such as 0xFFFFFFFF would turn negative as an int
      // and pass the limit.
      if (bodyLength_ > static_cast<std::uint32_t>(kMaxFramePayload)) {
        rejectedLength_ = bodyLength_;
        broken_ = true;
        return Status::Oversize;
      }
      // A zero length leaves the reader expecting the next header, so no empty entry enters
      // frameLengths_.
      inBody_ = bodyLength_ > 0;
      continue;
    }
    const int step = std::min(count, static_cast<int>(bodyLength_) - partial_);
    if (step > Room()) {
      broken_ = true;
      return Status::Full;
    }
    StorePayload(bytes, step);
    bytes += step;
    count -= step;
    if (partial_ == static_cast<int>(bodyLength_)) {
      frameLengths_[static_cast<std::size_t>((firstFrame_ + frames_) % kCapacity)] =
          static_cast<std::uint16_t>(partial_);
      ++frames_;
      complete_ += partial_;
      partial_ = 0;
      inBody_ = false;
    }
  }
  return Status::Ok;
}

void FrameReader::StorePayload(const std::uint8_t* bytes, int count) {
  // The arriving frame goes behind all complete bytes, wrapping at the end: 5 bytes at index 8190
  // put 2 there and 3 at index 0.
  const int at = (head_ + complete_ + partial_) % kCapacity;
  const int first = std::min(count, kCapacity - at);
  std::memcpy(ring_.data() + at, bytes, static_cast<std::size_t>(first));
  std::memcpy(ring_.data(), bytes + first, static_cast<std::size_t>(count - first));
  partial_ += count;
}

void FrameReader::CopyOut(std::uint8_t* out, int count) const {
  const int first = std::min(count, kCapacity - head_);
  std::memcpy(out, ring_.data() + head_, static_cast<std::size_t>(first));
  std::memcpy(out + first, ring_.data(), static_cast<std::size_t>(count - first));
}

void FrameReader::Drop(int count) {
  head_ = (head_ + count) % kCapacity;
  complete_ -= count;
  // Walks the frame lengths along with the bytes: with frames of 3 and 5 bytes, dropping 4 removes
  // the first and leaves frontTaken_ at 1, so OldestFrame gives 4.
  while (count > 0) {
    const int left = OldestFrame();
    const int step = std::min(left, count);
    frontTaken_ += step;
    count -= step;
    if (step < left) break;
    firstFrame_ = (firstFrame_ + 1) % kCapacity;
    --frames_;
    frontTaken_ = 0;
  }
}

int FrameReader::Take(void* out, int count) {
  if (count < 0 || count > complete_) return -1;
  if (count == 0) return 0;
  CopyOut(static_cast<std::uint8_t*>(out), count);
  Drop(count);
  return 0;
}

int FrameReader::OldestFrame() const {
  return frames_ == 0 ? 0 : frameLengths_[static_cast<std::size_t>(firstFrame_)] - frontTaken_;
}

int FrameReader::TakeFrame(void* out, int size) {
  if (frames_ == 0 || size < 0) return -1;
  const int left = OldestFrame();
  const int moved = std::min(left, size);
  if (moved > 0) CopyOut(static_cast<std::uint8_t*>(out), moved);
  // Drops all that was left, not just what was moved, so a short buffer loses the frame's tail and
  // the next call starts at a frame boundary.
  Drop(left);
  return moved;
}

void FrameReader::Clear() {
  firstFrame_ = frames_ = frontTaken_ = 0;
  head_ = complete_ = partial_ = headerUsed_ = 0;
  bodyLength_ = rejectedLength_ = 0;
  inBody_ = broken_ = false;
}

int SendQueue::AppendFrame(const void* bytes, int count) {
  // The payload limit is tested before 4 is added, so a huge count cannot overflow the sum.
  if (count < 0 || count > kMaxFramePayload || count + 4 > kCapacity - used_) return 0;
  const auto length = static_cast<std::uint32_t>(count);
  for (int i = 0; i < 4; ++i)
    bytes_[static_cast<unsigned>(used_ + i)] = static_cast<std::uint8_t>(length >> (8 * i));
  if (count > 0) std::memcpy(bytes_.data() + used_ + 4, bytes, static_cast<std::size_t>(count));
  used_ += count + 4;
  return 1;
}

void SendQueue::Consume(int count) {
  count = std::clamp(count, 0, used_);
  // The ranges may overlap, hence memmove; Front must point at the oldest unsent byte again.
  std::memmove(bytes_.data(), bytes_.data() + count, static_cast<std::size_t>(used_ - count));
  used_ -= count;
}

}  // namespace tavolen::platform
