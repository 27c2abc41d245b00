// Fuzzes the receive side of the framing: arbitrary stream bytes reach a FrameReader in chunks of
// arbitrary size, and payload is taken as a poll takes it (one whole frame into a 256-byte buffer, the
// rest of the frame dropped) or in arbitrary amounts across frames. A plain model of the framing, kept
// beside the reader, says what every answer must be.
//
// Input: byte 0 gives the length n (1 to 16) of a schedule of n two-byte steps that follows it; the rest
// is the stream. Each step, used in turn and cyclically, says how many stream bytes the next read brings
// and what is taken after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "platform/tcp/frames.h"

namespace {

using tavolen::platform::FrameReader;
using tavolen::platform::kMaxFramePayload;

// The largest read the layer makes at once (its staging buffer).
constexpr int kLargestRead = 2048;
// The receive buffer of a poll: it takes at most this much of a frame and drops the rest.
constexpr int kPollBuffer = 256;

void Require(bool holds) {
  if (!holds) std::abort();
}

// The framing as a byte-at-a-time reference: 4-byte little-endian length, then the payload. Whole frames
// with payload wait as separate pieces.
class FramingModel {
 public:
  // Parses one stream byte. Result: true when it completed a length field over the limit.
  bool Parse(std::uint8_t byte) {
    if (broken_) return false;
    if (headerUsed_ < 4) {
      length_ |= static_cast<std::uint32_t>(byte) << (8 * headerUsed_++);
      if (headerUsed_ < 4) return false;
      if (length_ > static_cast<std::uint32_t>(kMaxFramePayload)) {
        broken_ = true;
        return true;
      }
      if (length_ == 0) Restart();
      return false;
    }
    partial_.push_back(byte);
    if (partial_.size() == length_) {
      frames_.emplace_back(partial_.begin(), partial_.end());
      complete_ += static_cast<int>(partial_.size());
      partial_.clear();
      Restart();
    }
    return false;
  }

  int Complete() const { return complete_; }
  int Partial() const { return static_cast<int>(partial_.size()); }
  int OldestFrame() const { return frames_.empty() ? 0 : static_cast<int>(frames_.front().size()); }
  std::uint8_t TakeOne() {
    const std::uint8_t byte = frames_.front().front();
    frames_.front().pop_front();
    if (frames_.front().empty()) frames_.pop_front();
    --complete_;
    return byte;
  }
  // Result: what is left of the oldest frame, which is gone afterwards.
  std::deque<std::uint8_t> TakeFrame() {
    std::deque<std::uint8_t> frame = std::move(frames_.front());
    frames_.pop_front();
    complete_ -= static_cast<int>(frame.size());
    return frame;
  }

 private:
  void Restart() {
    headerUsed_ = 0;
    length_ = 0;
  }

  std::deque<std::deque<std::uint8_t>> frames_;
  int complete_ = 0;
  std::vector<std::uint8_t> partial_;
  int headerUsed_ = 0;
  std::uint32_t length_ = 0;
  bool broken_ = false;
};

struct Step {
  std::uint8_t read;  // < 128: 1 + read bytes; else (read - 127) * 64 bytes, beyond one read
  // Low 2 bits: 0 nothing, 1 a poll, 2 (take >> 2) * 17 bytes, 3 a negative count (a byte count when
  // bit 2 is clear, a frame's buffer size when it is set).
  std::uint8_t take;
};

class Harness {
 public:
  Harness(const std::uint8_t* stream, std::size_t size) : stream_(stream), size_(size) {}

  void Run(const std::vector<Step>& schedule) {
    for (std::size_t turn = 0; at_ < size_ && turn < 4 * size_ + 16; ++turn) {
      const Step step = schedule[turn % schedule.size()];
      Read(step.read);
      Take(step.take);
      Check();
    }
    while (reader_.OldestFrame() > 0) Poll();
    Check();
  }

 private:
  // Brings the next stream bytes to the reader. Within the room it offers (as the layer reads) a read
  // never breaks the reader for lack of room; a larger one (a layer that ignored the room) may, and
  // from then on the reader's counts may only fall short of the model's, never exceed them.
  void Read(std::uint8_t size) {
    int count = size < 128 ? 1 + size : (size - 127) * 64;
    const bool withinRoom = size < 128 || size % 2 == 0;
    if (withinRoom) count = std::min(count, std::min(reader_.Room(), kLargestRead));
    count = std::min(count, static_cast<int>(size_ - at_));
    if (count == 0) {
      Poll();  // the reader is full: only taking payload makes room
      return;
    }
    bool oversize = false;
    for (int i = 0; i < count; ++i)
      oversize = model_.Parse(stream_[at_ + static_cast<std::size_t>(i)]) || oversize;
    const FrameReader::Status status = reader_.Feed(stream_ + at_, count);
    at_ += static_cast<std::size_t>(count);
    received_ += count;
    if (status == FrameReader::Status::Full) {
      Require(!withinRoom);
      overfed_ = true;
    }
    if (!overfed_) Require((status == FrameReader::Status::Oversize) == oversize);
  }

  void Take(std::uint8_t take) {
    switch (take & 3) {
      case 0:
        return;
      case 1:
        Poll();
        return;
      case 2:
        TakeExactly((take >> 2) * 17);
        return;
      default: {
        std::uint8_t untouched = 0xA5;
        const int count = -1 - (take >> 3);
        const int waiting = reader_.Waiting();
        Require(((take & 4) == 0 ? reader_.Take(&untouched, count) : reader_.TakeFrame(&untouched, count)) ==
                -1);
        Require(untouched == 0xA5 && reader_.Waiting() == waiting);
      }
    }
  }

  // Takes count bytes at once: all of them when that many wait, else none.
  void TakeExactly(int count) {
    const int waiting = reader_.Waiting();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
    if (count > waiting) {
      Require(reader_.Take(out.data(), count) == -1);
      Require(reader_.Waiting() == waiting);
      return;
    }
    Require(reader_.Take(out.data(), count) == 0);
    Consumed(out);
  }

  // What a poll does: the oldest whole frame, at most 256 bytes of it into its buffer, the rest dropped;
  // nothing when no frame waits.
  void Poll() {
    std::vector<std::uint8_t> buffer(kPollBuffer + 1, 0x5A);
    const int moved = reader_.TakeFrame(buffer.data(), kPollBuffer);
    if (moved == -1) {
      // An overfed reader may hold fewer frames than the model, never others.
      Require(overfed_ || model_.OldestFrame() == 0);
      return;
    }
    Require(model_.OldestFrame() > 0);
    const std::deque<std::uint8_t> frame = model_.TakeFrame();
    Require(moved == std::min(static_cast<int>(frame.size()), kPollBuffer));
    Require(std::equal(buffer.begin(), buffer.begin() + moved, frame.begin()));
    Require(buffer[static_cast<std::size_t>(moved)] == 0x5A);  // nothing past the frame or the buffer
    taken_ += static_cast<int>(frame.size());
  }

  // The taken bytes must be the model's next payload bytes, in order.
  void Consumed(const std::vector<std::uint8_t>& out) {
    for (const std::uint8_t byte : out) {
      Require(model_.Complete() > 0);
      Require(model_.TakeOne() == byte);
    }
    taken_ += static_cast<int>(out.size());
  }

  void Check() const {
    const int waiting = reader_.Waiting();
    Require(waiting >= 0 && reader_.Room() >= 0);
    Require(waiting + reader_.Room() <= FrameReader::kCapacity);
    Require(waiting + taken_ <= received_);  // never more payload than bytes that arrived
    if (overfed_) {
      Require(waiting <= model_.Complete());
    } else {
      Require(waiting == model_.Complete());
      Require(reader_.OldestFrame() == model_.OldestFrame());
      Require(reader_.Room() == FrameReader::kCapacity - waiting - model_.Partial());
    }
  }

  const std::uint8_t* stream_;
  std::size_t size_;
  std::size_t at_ = 0;
  int received_ = 0;
  int taken_ = 0;
  bool overfed_ = false;
  FrameReader reader_;
  FramingModel model_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t steps = 1 + data[0] % 16;
  if (size < 1 + 2 * steps) return 0;
  std::vector<Step> schedule(steps);
  for (std::size_t i = 0; i < steps; ++i) schedule[i] = Step{data[1 + 2 * i], data[2 + 2 * i]};
  // The reader is large: one on the heap per input, as the layer keeps one per connection slot.
  const auto harness = std::make_unique<Harness>(data + 1 + 2 * steps, size - 1 - 2 * steps);
  harness->Run(schedule);
  return 0;
}
