// The frame reader against a plain model of the framing, on random streams cut at random points.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/tcp_frames.h"

namespace tavolen::platform {
namespace {

// The framing written out the simple way: whole frames' payload becomes waiting, nothing else.
class ModelReader {
 public:
  void Feed(const std::vector<std::uint8_t>& bytes) {
    stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    while (stream_.size() >= 4) {
      const std::uint32_t length =
          stream_[0] | stream_[1] << 8 | stream_[2] << 16 | std::uint32_t{stream_[3]} << 24;
      if (stream_.size() < 4 + length) break;
      waiting_.insert(waiting_.end(), stream_.begin() + 4, stream_.begin() + 4 + length);
      stream_.erase(stream_.begin(), stream_.begin() + 4 + length);
    }
  }
  int Waiting() const { return static_cast<int>(waiting_.size()); }
  std::vector<std::uint8_t> Take(int count) {
    std::vector<std::uint8_t> taken(waiting_.begin(), waiting_.begin() + count);
    waiting_.erase(waiting_.begin(), waiting_.begin() + count);
    return taken;
  }

 private:
  std::deque<std::uint8_t> stream_;
  std::deque<std::uint8_t> waiting_;
};

TEST(FrameReaderTest, AgreesWithTheModelOnRandomStreams) {
  std::mt19937 random(20240611);
  FrameReader reader;
  ModelReader model;
  std::vector<std::uint8_t> pending;  // stream bytes not yet fed
  for (int round = 0; round < 20000; ++round) {
    if (pending.size() < 64) {
      // Lengths cluster near zero and near the cap, where mistakes hide.
      const int pick = static_cast<int>(random() % 4);
      const auto length = static_cast<std::uint32_t>(pick == 0   ? random() % 3
                                                     : pick == 1 ? 4096 - random() % 3
                                                                 : random() % 700);
      for (int i = 0; i < 4; ++i) pending.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
      for (std::uint32_t i = 0; i < length; ++i) pending.push_back(static_cast<std::uint8_t>(random()));
    }
    const int room = reader.Room();
    const int feed = std::min({room, static_cast<int>(pending.size()), static_cast<int>(random() % 1500)});
    const std::vector<std::uint8_t> chunk(pending.begin(), pending.begin() + feed);
    pending.erase(pending.begin(), pending.begin() + feed);
    ASSERT_EQ(reader.Feed(chunk.data(), feed), FrameReader::Status::Ok);
    model.Feed(chunk);
    ASSERT_EQ(reader.Waiting(), model.Waiting()) << "round " << round;

    const int take = reader.Waiting() == 0 ? 0 : static_cast<int>(random() % (reader.Waiting() + 1));
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(take) + 1, 0xEE);
    ASSERT_EQ(reader.Take(taken.data(), take), 0);
    EXPECT_EQ(taken.back(), 0xEE) << "wrote past the count";
    taken.pop_back();
    ASSERT_EQ(taken, model.Take(take)) << "round " << round;
  }
}

TEST(FrameReaderTest, ALengthOverTheCapStopsTheStream) {
  FrameReader reader;
  const std::uint8_t bytes[] = {2, 0, 0, 0, 'o', 'k', 0x01, 0x10, 0, 0, 'x', 'y'};  // then 4097
  EXPECT_EQ(reader.Feed(bytes, sizeof bytes), FrameReader::Status::Oversize);
  EXPECT_EQ(reader.RejectedLength(), 4097u);
  EXPECT_EQ(reader.Waiting(), 2);
  const std::uint8_t more[] = {1, 0, 0, 0, 'z'};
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
  EXPECT_EQ(reader.Feed(stream.data(), static_cast<int>(stream.size())), FrameReader::Status::Full);
  EXPECT_EQ(reader.Waiting(), FrameReader::kCapacity);
}

}  // namespace
}  // namespace tavolen::platform
