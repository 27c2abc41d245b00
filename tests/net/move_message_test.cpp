// The move message: its bytes on the wire as a plain socket reads them, and the digit decoding.
#include <gtest/gtest.h>

#include "net/network_match.h"
#include "platform/headless/headless.h"
#include "platform/tcp.h"
#include "tests/net/loopback.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

struct WireCase {
  int column;
  int row;
  Bytes wire;  // the whole frame as it travels
};

// 0x11 0 0 0, '0' + column, '0' + row, fifteen zero bytes.
const WireCase kWireCases[] = {
    {0, 0, {0x11, 0, 0, 0, 0x30, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {7, 7, {0x11, 0, 0, 0, 0x37, 0x37, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {2, 5, {0x11, 0, 0, 0, 0x32, 0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {6, 1, {0x11, 0, 0, 0, 0x36, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(MoveMessageTest, EncodesTwoDigitsAndFifteenZeroBytes) {
  for (const WireCase& wire : kWireCases) {
    const auto message = EncodeMoveMessage(wire.column, wire.row);
    // Skips the 4-byte length of the expected frame: 0x11 is 17, the two digits plus fifteen
    // zeros, so the message is compared with bytes 4 to 20.
    EXPECT_TRUE(std::equal(message.begin(), message.end(), wire.wire.begin() + 4))
        << wire.column << "," << wire.row;
  }
}

TEST(MoveMessageTest, ClientMovesReachAPlainSocketAsFramesOfTwentyOneBytes) {
  platform::headless::Reset();
  platform::CloseAllNetWork();
  ResetNetworkMatch();
  const ScratchWorkingDirectory directory;
  // Has to be in place before the first move is sent, since the client takes the server's address
  // from IP.dat in the working directory.
  directory.WriteFile("IP.dat", "127.0.0.1\r\n");
  const PeerSocket server = PeerSocket::Listen();
  SetMatchPort(server.Port());
  PeerSocket peer;
  for (const WireCase& wire : kWireCases) {
    ClientSendMove(wire.column, wire.row);
    // The first move is sent before anything is accepted because no other call here opens the
    // connection; later moves must arrive on that same peer.
    if (!peer.IsOpen()) peer = server.Accept();
    ASSERT_TRUE(peer.IsOpen());
    // Takes exactly one frame, 4 + 17 bytes, so a surplus byte would shift the next comparison.
    EXPECT_EQ(peer.Read(21), wire.wire) << wire.column << "," << wire.row;
  }
  CloseClientConnection();
  EXPECT_TRUE(peer.SeesClosed());
  platform::CloseAllNetWork();
}

TEST(MoveMessageTest, DecodesDigitsZeroToEightAndAnythingElseAsZero) {
  // '/' and '9' sit just outside the accepted range; 0xB3 is '3' with the top bit set, which must
  // not be masked off.
  const struct {
    unsigned char byte;
    int value;
  } kCases[] = {{'0', 0}, {'1', 1},  {'5', 5}, {'7', 7}, {'8', 8},  {'9', 0},
                {'/', 0}, {0x00, 0}, {'a', 0}, {' ', 0}, {0xB3, 0}, {0xFF, 0}};
  for (const auto& entry : kCases) EXPECT_EQ(DecodeMoveDigit(entry.byte), entry.value) << int{entry.byte};
}

}  // namespace
}  // namespace tavolen::testing
