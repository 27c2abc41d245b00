// Long exchanges over loopback in one process that holds both ends: 10,000 moves through the client and
// server steps of a network match, and 20,000 frames of varied sizes through the TCP layer itself, sent
// back to back in both directions. Nothing may be lost, duplicated or reordered.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "net/match_state.h"
#include "net/network_match.h"
#include "platform/headless/headless.h"
#include "platform/log.h"
#include "platform/tcp.h"
#include "rules/board.h"
#include "tests/net/loopback.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace headless = platform::headless;

// Sleeps until one of the layer's sockets has something to say (at most 5 ms), then services it.
void AwaitNetwork() {
  AwaitLayerSockets(5ms);
  platform::ServiceNetwork();
}

// The cell of move number index: each run of 64 moves visits every cell once, in a different order.
RemoteMove MoveNumber(int index) {
  const int round = index / kCellCount;
  const int cell = (index % kCellCount * 37 + round * 11) % kCellCount;
  return RemoteMove{cell / kBoardSide, cell % kBoardSide};
}

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    platform::CloseAllNetWork();
    ResetNetworkMatch();
    platform::OpenLog(nullptr);
    // A wait that never ends would hang the suite: the window closes after a while instead.
    const auto deadline = Clock::now() + 50s;
    headless::GetHooks().pump = [deadline] {
      if (Clock::now() > deadline) headless::CloseWindow();
    };
  }
  void TearDown() override {
    platform::CloseAllNetWork();
    ResetNetworkMatch();
  }

  ScratchWorkingDirectory directory_;
};

// Polls until a move arrives (within 10 s). Result: 1 with the move, 0 when none came.
template <typename Poll>
int AwaitMove(Poll poll, RemoteMove* move) {
  const auto deadline = Clock::now() + 10s;
  while (Clock::now() < deadline) {
    if (poll(move) == 1) return 1;
    AwaitNetwork();
  }
  return 0;
}

TEST_F(SoakTest, TenThousandMovesCrossTheMatchStepsInOrder) {
  constexpr int kMoves = 10000;
  ASSERT_EQ(platform::ListenNetWork(0), 0);
  SetMatchPort(LayerListeningPort());
  directory_.WriteFile("IP.dat", "127.0.0.1\r\n");
  ClientSendMove(MoveNumber(0).column, MoveNumber(0).row);
  WaitForClient();
  const int clientHandle = net_detail::ClientState().handle;
  const int serverHandle = net_detail::ServerState().handle;
  ASSERT_NE(clientHandle, -1);
  ASSERT_NE(serverHandle, -1);

  // Both roles share the one board, on which a move must name an Empty cell: every received move is
  // placed, and the board is emptied after each run of 64.
  board = Board{};
  for (int index = 0; index < kMoves; ++index) {
    const bool toServer = index % 2 == 0;
    if (index > 0) {
      const RemoteMove next = MoveNumber(index);
      if (toServer) {
        ClientSendMove(next.column, next.row);
      } else {
        ServerSendMove(next.column, next.row);
      }
    }
    RemoteMove got{-1, -1};
    const int arrived = toServer ? AwaitMove(ServerPollMove, &got) : AwaitMove(ClientPollMove, &got);
    ASSERT_EQ(arrived, 1) << "move " << index << " was lost";
    const RemoteMove sent = MoveNumber(index);
    ASSERT_EQ(got.column * 10 + got.row, sent.column * 10 + sent.row) << "move " << index;
    board.At(got.column, got.row) = toServer ? Black : White;
    if (index % kCellCount == kCellCount - 1) board = Board{};
  }
  EXPECT_EQ(net_detail::ClientState().handle, clientHandle) << "the client opened another connection";
  EXPECT_EQ(platform::NextAcceptedNetWork(), -1);
  ServiceFor(50ms);
  EXPECT_EQ(platform::GetNetWorkDataLength(clientHandle), 0) << "a move came twice";
  EXPECT_EQ(platform::GetNetWorkDataLength(serverHandle), 0) << "a move came twice";
  EXPECT_EQ(std::strstr(platform::LogContents(), "Network:"), nullptr) << platform::LogContents();
}

// One end of the layer soak: sends numbered records, each as one frame, and checks the records that
// arrive. A record is its 4-byte number, its 2-byte length and that many bytes derived from the number.
class RecordStream {
 public:
  static constexpr int kRecords = 10000;
  static constexpr int kInFlight =
      24;  // sent, not yet received: at most 7.5 KB, so the send queue never fills

  explicit RecordStream(int handle) : handle_(handle) {}

  // Sends the next record when the peer has taken enough of the earlier ones.
  void SendSome(const RecordStream& peer) {
    while (sent_ < kRecords && sent_ - peer.received_ < kInFlight) {
      const std::vector<std::uint8_t> record = Record(sent_);
      ASSERT_EQ(platform::NetWorkSend(handle_, record.data(), static_cast<int>(record.size())), 0);
      ++sent_;
    }
  }

  // Takes every waiting payload byte and checks the records in it: only whole frames count as
  // waiting, so the bytes are whole records.
  void ReceiveAll() {
    const int waiting = platform::GetNetWorkDataLength(handle_);
    ASSERT_GE(waiting, 0);
    if (waiting == 0) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(waiting));
    ASSERT_EQ(platform::NetWorkRecv(handle_, bytes.data(), waiting), 0);
    for (std::size_t at = 0; at < bytes.size();) {
      ASSERT_LT(received_, kRecords) << "more records than were sent";
      const std::vector<std::uint8_t> expected = Record(received_);
      ASSERT_LE(at + expected.size(), bytes.size()) << "record " << received_ << " arrived in part";
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + static_cast<long>(at)))
          << "record " << received_ << " is missing, repeated or out of order";
      at += expected.size();
      ++received_;
    }
  }

  bool Done(const RecordStream& peer) const { return sent_ == kRecords && peer.received_ == kRecords; }
  int Received() const { return received_; }

 private:
  // Result: record number index, 0 to 300 bytes of content after its 6-byte head.
  static std::vector<std::uint8_t> Record(int index) {
    const auto length = static_cast<std::size_t>(index * 7919 % 301);
    std::vector<std::uint8_t> record(6 + length);
    for (std::size_t i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(index >> (8 * i));
    record[4] = static_cast<std::uint8_t>(length);
    record[5] = static_cast<std::uint8_t>(length >> 8);
    for (std::size_t i = 0; i < length; ++i) record[6 + i] = static_cast<std::uint8_t>(index * 31 + i * 7);
    return record;
  }

  int handle_;
  int sent_ = 0;
  int received_ = 0;
};

TEST_F(SoakTest, TwentyThousandFramesCrossTheLayerBackToBackInBothDirections) {
  ASSERT_EQ(platform::ListenNetWork(0), 0);
  const int port = LayerListeningPort();
  const int clientHandle = platform::ConnectNetWork(platform::IPv4Address{{127, 0, 0, 1}}, port);
  ASSERT_NE(clientHandle, -1);
  int serverHandle = -1;
  ASSERT_TRUE(ServiceUntil([&] { return (serverHandle = platform::NextAcceptedNetWork()) != -1; }));

  RecordStream client(clientHandle);
  RecordStream server(serverHandle);
  // Every record must cross. How fast they go depends on how busy the machine is, so only a stall
  // fails the test: 10 s in which no record arrived at either end.
  int arrivedBefore = 0;
  auto lastArrival = Clock::now();
  while (!(client.Done(server) && server.Done(client)) && Clock::now() - lastArrival < 10s) {
    ASSERT_NO_FATAL_FAILURE(client.SendSome(server));
    ASSERT_NO_FATAL_FAILURE(server.SendSome(client));
    AwaitNetwork();
    ASSERT_NO_FATAL_FAILURE(client.ReceiveAll());
    ASSERT_NO_FATAL_FAILURE(server.ReceiveAll());
    if (client.Received() + server.Received() == arrivedBefore) continue;
    arrivedBefore = client.Received() + server.Received();
    lastArrival = Clock::now();
  }
  EXPECT_EQ(server.Received(), RecordStream::kRecords);
  EXPECT_EQ(client.Received(), RecordStream::kRecords);
  ServiceFor(50ms);
  EXPECT_EQ(platform::GetNetWorkDataLength(clientHandle), 0);
  EXPECT_EQ(platform::GetNetWorkDataLength(serverHandle), 0);
  EXPECT_EQ(platform::NextLostNetWork(), -1);
}

}  // namespace
}  // namespace tavolen::testing
