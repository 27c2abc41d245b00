// The frame reader against a plain model of the framing, on random streams cut at random points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/tcp/frames.h"

namespace tavolen::platform {
namespace {

// The framing written out the simple way: each whole frame with payload waits as one piece, nothing
// else does.
class ModelReader {
 public:
  void Feed(const std::vector<std::uint8_t>& bytes) {
    stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    while (stream_.size() >= 4) {
      // Little-endian: 01 10 00 00 is 4097. The top byte is widened first because a shift by 24
      // could reach the sign bit of an int.
      const std::uint32_t length =
          stream_[0] | stream_[1] << 8 | stream_[2] << 16 | std::uint32_t{stream_[3]} << 24;
      // An incomplete frame stays in stream_ with its header, so the next Feed parses it again
      // from the start.
      if (stream_.size() < 4 + length) break;
      // Empty frames are dropped here and Take removes used-up ones, so no queued frame is ever
      // empty and OldestFrame() returns 0 only when nothing waits.
      if (length > 0) frames_.emplace_back(stream_.begin() + 4, stream_.begin() + 4 + length);
      stream_.erase(stream_.begin(), stream_.begin() + 4 + length);
    }
  }
  int Waiting() const {
    int waiting = 0;
    for (const auto& frame : frames_) waiting += static_cast<int>(frame.size());
    return waiting;
  }
  int OldestFrame() const { return frames_.empty() ? 0 : static_cast<int>(frames_.front().size()); }
  // Runs across frame borders. count must not exceed Waiting(), since front() on an empty queue is
  // undefined.
  std::vector<std::uint8_t> Take(int count) {
    std::vector<std::uint8_t> taken;
    while (count-- > 0) {
      taken.push_back(frames_.front().front());
      frames_.front().pop_front();
      if (frames_.front().empty()) frames_.pop_front();
    }
    return taken;
  }
  // Needs a waiting frame. Whatever exceeds size is lost with the frame: 256 taken from a frame of
  // 4096 discards 3840 bytes.
  std::vector<std::uint8_t> TakeFrame(int size) {
    std::vector<std::uint8_t> taken(frames_.front().begin(),
                                    frames_.front().begin() + std::min(size, OldestFrame()));
    frames_.pop_front();
    return taken;
  }

 private:
  std::deque<std::uint8_t> stream_;
  std::deque<std::deque<std::uint8_t>> frames_;
};

// Feeds both readers the same chunks and takes the same amounts from both, comparing after each
// step. The fixed seed makes a failing round repeatable.
TEST(FrameReaderTest, AgreesWithTheModelOnRandomStreams) {
  std::mt19937 random(20240611);
  FrameReader reader;
  ModelReader model;
  std::vector<std::uint8_t> pending;  // stream bytes not yet fed
  for (int round = 0; round < 20000; ++round) {
    if (pending.size() < 64) {
      // Lengths cluster near zero and near the cap, where mistakes hide.
      const int pick = static_cast<int>(random() % 4);
      // Gives 0 to 2, 4094 to 4096, or 0 to 699; the last range is picked half the time.
      const auto length = static_cast<std::uint32_t>(pick == 0   ? random() % 3
                                                     : pick == 1 ? 4096 - random() % 3
                                                                 : random() % 700);
      for (int i = 0; i < 4; ++i) pending.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
      for (std::uint32_t i = 0; i < length; ++i) pending.push_back(static_cast<std::uint8_t>(random()));
    }
    const int room = reader.Room();
    // Never more than the reader has room for, so each Feed must return Ok; the model has no limit
    // of its own. The cut may fall anywhere, even inside a length field.
    const int feed = std::min({room, static_cast<int>(pending.size()), static_cast<int>(random() % 1500)});
    const std::vector<std::uint8_t> chunk(pending.begin(), pending.begin() + feed);
    pending.erase(pending.begin(), pending.begin() + feed);
    ASSERT_EQ(reader.Feed(chunk.data(), feed), FrameReader::Status::Ok);
    model.Feed(chunk);
    ASSERT_EQ(reader.Waiting(), model.Waiting()) << "round " << round;
    ASSERT_EQ(reader.OldestFrame(), model.OldestFrame()) << "round " << round;

    // Half the rounds take bytes across frames, the other half a frame into a buffer of 256 bytes.
    if (random() % 2 == 0 || reader.OldestFrame() == 0) {
      // The + 1 lets a take empty the reader completely; a take of 0 is also tried.
      const int take = reader.Waiting() == 0 ? 0 : static_cast<int>(random() % (reader.Waiting() + 1));
      // One byte more than asked for, as a guard that must still hold 0xEE afterwards.
      std::vector<std::uint8_t> taken(static_cast<std::size_t>(take) + 1, 0xEE);
      ASSERT_EQ(reader.Take(taken.data(), take), 0);
      EXPECT_EQ(taken.back(), 0xEE) << "wrote past the count";
      taken.pop_back();
      ASSERT_EQ(taken, model.Take(take)) << "round " << round;
    } else {
      // 256 bytes of buffer and one guard byte, so index moved is valid even when the buffer is
      // filled.
      std::vector<std::uint8_t> taken(257, 0xEE);
      const int moved = reader.TakeFrame(taken.data(), 256);
      ASSERT_EQ(moved, std::min(256, model.OldestFrame()));
      EXPECT_EQ(taken[static_cast<std::size_t>(moved)], 0xEE) << "wrote past the frame or the buffer";
      taken.resize(static_cast<std::size_t>(moved));
      ASSERT_EQ(taken, model.TakeFrame(256)) << "round " << round;
    }
  }
}

TEST(FrameReaderTest, TakeFrameTakesWhatIsLeftOfOneFrameAndDropsItsRest) {
  FrameReader reader;
  // Frames of 3, 0 and 5 bytes: 20 stream bytes, of which the 12 header bytes don't count as
  // waiting.
  const std::uint8_t bytes[] = {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 5, 0, 0, 0, 'd', 'e', 'f', 'g', 'h'};
  ASSERT_EQ(reader.Feed(bytes, sizeof bytes), FrameReader::Status::Ok);
  EXPECT_EQ(reader.Waiting(), 8);
  EXPECT_EQ(reader.OldestFrame(), 3);
  char out[8] = "-------";
  EXPECT_EQ(reader.TakeFrame(out, 2), 2);
  EXPECT_STREQ(out, "ab-----");
  EXPECT_EQ(reader.OldestFrame(), 5) << "the rest of the first frame and the empty frame are gone";
  // Take removes only 'd' and keeps the rest of its frame, unlike TakeFrame, which dropped 'c'
  // above.
  EXPECT_EQ(reader.Take(out, 1), 0);
  EXPECT_EQ(reader.OldestFrame(), 4);
  // A negative size is refused without losing the frame: the next call still gets all 4 bytes.
  EXPECT_EQ(reader.TakeFrame(out, -1), -1);
  EXPECT_EQ(reader.TakeFrame(out, 8), 4);
  EXPECT_STREQ(out, "efgh---");
  EXPECT_EQ(reader.Waiting(), 0);
  EXPECT_EQ(reader.OldestFrame(), 0);
  EXPECT_EQ(reader.TakeFrame(out, 8), -1);
}

TEST(FrameReaderTest, ALengthOverTheCapStopsTheStream) {
  FrameReader reader;
  const std::uint8_t bytes[] = {2, 0, 0, 0, 'o', 'k', 0x01, 0x10, 0, 0, 'x', 'y'};  // then 4097
  // The length bytes 01 10 00 00 are one above the largest accepted length, 4096. The whole frame
  // before them stays readable.
  EXPECT_EQ(reader.Feed(bytes, sizeof bytes), FrameReader::Status::Oversize);
  EXPECT_EQ(reader.RejectedLength(), 4097u);
  EXPECT_EQ(reader.Waiting(), 2);
  const std::uint8_t more[] = {1, 0, 0, 0, 'z'};
  // Oversize is reported once; later bytes are accepted but ignored. Had 'z' been parsed,
  // Waiting() would be 3.
  EXPECT_EQ(reader.Feed(more, sizeof more), FrameReader::Status::Ok);
  EXPECT_EQ(reader.Waiting(), 2) << "nothing is parsed after a broken length";
}

TEST(FrameReaderTest, MorePayloadThanTheRoomIsRefused) {
  FrameReader reader;
  std::vector<std::uint8_t> stream;
  for (int frame = 0; frame < 3; ++frame) {
    stream.insert(stream.end(), {0x00, 0x10, 0, 0});  // 4096
    stream.insert(stream.end(), 4096, static_cast<std::uint8_t>(frame));
  }
  // The three frames carry 12288 payload bytes, more than the reader holds. It keeps payload up to
  // exactly kCapacity and reports Full for the rest.
  EXPECT_EQ(reader.Feed(stream.data(), static_cast<int>(stream.size())), FrameReader::Status::Full);
  EXPECT_EQ(reader.Waiting(), FrameReader::kCapacity);
}

}  // namespace
}  // namespace tavolen::platform
