// The client and server steps of a network match over loopback TCP, on the headless platform.
#include "net/network_match.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>

#include "net/match_state.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/tcp.h"
#include "rules/board.h"
#include "tests/net/loopback.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

using namespace std::chrono_literals;
namespace headless = platform::headless;

// A move is 17 bytes of encoded message, and Frame brings it to 21. The tests therefore read 21
// bytes at a plain socket but wait for 17 in the layer, which counts payload only.
Bytes MoveFrame(int column, int row) {
  const auto message = EncodeMoveMessage(column, row);
  return Frame(Bytes(message.begin(), message.end()));
}

// Result: true once the role's connection holds count payload bytes.
bool Waits(const net_detail::RoleState& role, int count) {
  // The compare is exact, not "at least": two waiting moves need a count of 34, and 17 would not
  // match once both have arrived. A poll after a successful wait has its data ready.
  return ServiceUntil([&] { return platform::GetNetWorkDataLength(role.handle) == count; });
}

bool LogMentions(const char* text) {
  return std::strstr(platform::LogContents(), text) != nullptr;
}

// Result: how often the log mentions text.
int LogCount(const char* text) {
  int found = 0;
  // The step of one character after a match keeps strstr from finding the same place again. text
  // must not be empty, since an empty string also matches at the terminator.
  for (const char* at = platform::LogContents(); (at = std::strstr(at, text)) != nullptr; ++at) ++found;
  return found;
}

// The match state, the board and the layer's connections are reached through free functions and a
// global, not through the fixture, so each test has to reset them. Where the raw bytes matter, a
// plain socket plays the far end; handles and buffers are read straight from the role states.
class NetworkMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    platform::CloseAllNetWork();
    ResetNetworkMatch();
    board = Board{};
    // A step that waits forever would hang the suite: the window closes after a few seconds instead.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // ProcessMessage runs this hook, so a wait that pumps messages drives its own deadline.
    // deadline is captured by value because the local is gone once SetUp returns.
    headless::GetHooks().pump = [this, deadline] {
      ++pumps_;
      if (std::chrono::steady_clock::now() > deadline) headless::CloseWindow();
    };
  }
  void TearDown() override {
    platform::CloseAllNetWork();
    ResetNetworkMatch();
  }

  // Points the client at a plain listening socket and makes its first move. Result: the server's end.
  PeerSocket ConnectClient(const PeerSocket& server, int column, int row) {
    directory_.WriteFile("IP.dat", "127.0.0.1\r\n");
    SetMatchPort(server.Port());
    // The move is sent before Accept although both run on one thread: the listening socket
    // completes the connection from its backlog, and Accept picks it up afterwards.
    ClientSendMove(column, row);
    PeerSocket peer = server.Accept();
    // EXPECT, because a gtest ASSERT needs a function that returns void. Taking the first move off
    // the stream here lets the next Read(21) start at a frame boundary.
    EXPECT_EQ(peer.Read(21), MoveFrame(column, row));
    return peer;
  }

  // Listens on a free port for WaitForClient. Result: the port.
  static int ListenForClient() {
    // Port 0 lets the system choose a free port, which LayerListeningPort then tells. Listening
    // starts before WaitForClient is called, so a test can connect its clients first.
    EXPECT_EQ(platform::ListenNetWork(0), 0);
    const int port = LayerListeningPort();
    SetMatchPort(port);
    return port;
  }

  // Finds the first text drawn at exactly (x, y), or nullptr when there is none. The pointer leads
  // into frame, so it must not outlive that list.
  static const platform::DrawCall* TextAt(const platform::DrawList& frame, int x, int y) {
    for (int i = 0; i < frame.Count(); ++i) {
      if (frame[i].kind == platform::DrawKind::Text && frame[i].x == x && frame[i].y == y) return &frame[i];
    }
    return nullptr;
  }

  int pumps_ = 0;  // ProcessMessage calls so far
  // References, not copies: the tests see each handle and buffer as the match code leaves it. A
  // handle of -1 means no connection.
  net_detail::RoleState& client_ = net_detail::ClientState();
  net_detail::RoleState& server_ = net_detail::ServerState();
  ScratchWorkingDirectory directory_;
};

TEST_F(NetworkMatchTest, ClientSendsEveryMoveOnOneConnectionAndShowsTheReply) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  ClientSendMove(4, 5);
  EXPECT_EQ(peer.Read(21), MoveFrame(4, 5));
  EXPECT_FALSE(server.Accept(100ms).IsOpen()) << "the second move opened a new connection";

  ASSERT_TRUE(peer.Send(MoveFrame(5, 6)));
  // The poll does not wait for data, it gives 0 while no whole frame is there, so the arrival has
  // to be awaited first.
  ASSERT_TRUE(Waits(client_, 17));
  RemoteMove move{-1, -1};
  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column, 5);
  EXPECT_EQ(move.row, 6);
  EXPECT_EQ(headless::PresentCount(), 1);
  const platform::DrawCall* digits = TextAt(headless::LastPresented(), 0, 0);
  ASSERT_NE(digits, nullptr);
  EXPECT_STREQ(digits->text, "56");
  EXPECT_EQ(digits->colour, platform::ColourOf(255, 255, 255));

  EXPECT_EQ(ClientPollMove(&move), 0);
  EXPECT_EQ(headless::PresentCount(), 1);
}

TEST_F(NetworkMatchTest, APollNeverSeesPartOfAMove) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  const Bytes frame = MoveFrame(6, 2);
  ASSERT_TRUE(peer.Send(Bytes(frame.begin(), frame.begin() + 10)));
  RemoteMove move{-1, -1};
  // Ten rounds of 2 ms give the layer time to take in the 10 bytes sent, so a 0 here means that a
  // partial frame is held back. The other 11 bytes follow below.
  for (int frameOfTheLoop = 0; frameOfTheLoop < 10; ++frameOfTheLoop) {
    ServiceFor(2ms);
    ASSERT_EQ(ClientPollMove(&move), 0);
  }
  EXPECT_EQ(headless::PresentCount(), 0);
  ASSERT_TRUE(peer.Send(Bytes(frame.begin() + 10, frame.end())));
  ASSERT_TRUE(Waits(client_, 17));
  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column, 6);
  EXPECT_EQ(move.row, 2);
}

TEST_F(NetworkMatchTest, TwoMovesWaitingAtOnePollAreAppliedOneAPoll) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  Bytes both = MoveFrame(1, 2);
  const Bytes second = MoveFrame(3, 4);
  both.insert(both.end(), second.begin(), second.end());
  // Both frames go out in one send of 42 bytes, so the split into two moves has to come from the
  // framing and not from how the bytes arrive.
  ASSERT_TRUE(peer.Send(both));
  ASSERT_TRUE(Waits(client_, 34));
  RemoteMove move{-1, -1};
  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column, 1);
  EXPECT_EQ(move.row, 2);
  EXPECT_EQ(platform::GetNetWorkDataLength(client_.handle), 17);
  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column, 3);
  EXPECT_EQ(move.row, 4);
  EXPECT_EQ(ClientPollMove(&move), 0);
}

TEST_F(NetworkMatchTest, AOneBytePayloadKeepsTheRowAnEarlierMessageLeft) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  ASSERT_TRUE(peer.Send(MoveFrame(3, 7)));
  ASSERT_TRUE(Waits(client_, 17));
  RemoteMove move{-1, -1};
  ASSERT_EQ(ClientPollMove(&move), 1);
  // This byte replaces only the column. The buffer still holds "37" from the message before,
  // becomes "57" and decodes as (5, 7).
  ASSERT_TRUE(peer.Send(Frame("5")));
  ASSERT_TRUE(Waits(client_, 1));
  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column, 5);
  EXPECT_EQ(move.row, 7);
}

TEST_F(NetworkMatchTest, MovesOffTheBoardOrOntoADiscAreNotApplied) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  // Makes (2, 2) the occupied square for "22". In "80" the column and in "38" the row is 8, one
  // past the last index, 7. "21" names a free square and shows that the connection still works
  // after refusals.
  board.At(2, 2) = Black;
  const struct {
    std::string payload;
    int result;
    const char* logged;
  } kCases[] = {{"22", 0, "occupied"},
                {"80", 0, "off the board"},
                {"38", 0, "off the board"},
                {"9z", 1, nullptr},  // garbled bytes decode as 0: a move at (0, 0)
                {"21", 1, nullptr}};
  for (const auto& entry : kCases) {
    ASSERT_TRUE(peer.Send(Frame(entry.payload)));
    ASSERT_TRUE(Waits(client_, 2));
    // Fresh for each case, so a column of -1 after the poll shows that a refused move was not
    // written out.
    RemoteMove move{-1, -1};
    const int presentsBefore = headless::PresentCount();
    EXPECT_EQ(ClientPollMove(&move), entry.result) << entry.payload;
    EXPECT_EQ(headless::PresentCount(), presentsBefore + 1) << "the bytes are shown all the same";
    if (entry.logged != nullptr) {
      EXPECT_TRUE(LogMentions(entry.logged)) << entry.payload;
    }
    if (entry.result == 0) {
      EXPECT_EQ(move.column, -1) << entry.payload;
    }
  }
}

TEST_F(NetworkMatchTest, APollTakesOneWholeFrameAndNeverPastTheBuffer) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  // A frame longer than the buffer, then a shorter one: each poll takes one frame, the first cut at the
  // buffer's 256 bytes with the rest dropped, not carried into the next poll.
  Bytes two = Frame("12" + std::string(298, 'a'));
  const Bytes second = Frame("34" + std::string(198, 'b'));
  two.insert(two.end(), second.begin(), second.end());
  ASSERT_TRUE(peer.Send(two));
  ASSERT_TRUE(Waits(client_, 500));
  RemoteMove move{-1, -1};
  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column * 10 + move.row, 12);
  // 500 less the whole 300 of the first frame, although only 256 fit the buffer. The 44 bytes over
  // are dropped; otherwise the next poll would start with them.
  EXPECT_EQ(platform::GetNetWorkDataLength(client_.handle), 200) << "the rest of the long frame stayed";
  EXPECT_EQ(client_.receiveBuffer.back(), 'a');
  const platform::DrawCall* shown = TextAt(headless::LastPresented(), 0, 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(std::strlen(shown->text), 256u) << "the whole buffer is shown, and no byte past it";

  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column * 10 + move.row, 34);
  // The second payload fills indexes 0 to 199. Index 200 keeps an 'a' of the first one, as the
  // buffer is not cleared between polls.
  EXPECT_EQ(client_.receiveBuffer[199], 'b');
  EXPECT_EQ(client_.receiveBuffer[200], 'a') << "bytes past the frame keep what was there before";
  EXPECT_EQ(platform::GetNetWorkDataLength(client_.handle), 0);
  EXPECT_EQ(ClientPollMove(&move), 0);
}

TEST_F(NetworkMatchTest, AnUnusableAddressFileMeansNoConnectionAndNoMoves) {
  const PeerSocket server = PeerSocket::Listen();
  // The port leads to a live listener, so a connection made in spite of the bad file would succeed
  // and be noticed.
  SetMatchPort(server.Port());
  directory_.WriteFile("IP.dat", "127.0.0.1.5\r\n");
  ClientSendMove(2, 3);
  EXPECT_EQ(client_.handle, -1);
  EXPECT_TRUE(LogMentions("four"));
  RemoteMove move{-1, -1};
  EXPECT_EQ(ClientPollMove(&move), 0);
  EXPECT_EQ(headless::PresentCount(), 0);

  std::remove("IP.dat");
  ClientSendMove(2, 3);
  EXPECT_EQ(client_.handle, -1);
  EXPECT_FALSE(server.Accept(50ms).IsOpen());
}

// What ./IP.dat holds at the second move of a match: the file is read only to make a connection.
struct FileAtTheSecondMove {
  const char* name;
  const char* contents;  // nullptr: the file is gone
};

// gtest finds this function by argument-dependent lookup, so it has to stand in the struct's
// namespace. Without it gtest would print the parameter as raw bytes.
void PrintTo(const FileAtTheSecondMove& file, std::ostream* out) {
  *out << file.name;
}

class AddressFileMidMatchTest : public NetworkMatchTest,
                                public ::testing::WithParamInterface<FileAtTheSecondMove> {};

TEST_P(AddressFileMidMatchTest, TheMoveGoesOnTheConnectionMadeAtTheFirstMove) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  const int handle = client_.handle;
  // Taken after the first move, so the difference covers only the moves made with the changed
  // file. Two of them follow, yet the last check allows one new log line.
  const int loggedBefore = LogCount("read again only");
  if (GetParam().contents == nullptr) {
    std::remove("IP.dat");
  } else {
    directory_.WriteFile("IP.dat", GetParam().contents);
  }
  ClientSendMove(4, 5);
  EXPECT_EQ(client_.handle, handle);
  EXPECT_EQ(peer.Read(21), MoveFrame(4, 5)) << "the move was lost";
  ClientSendMove(5, 5);
  EXPECT_EQ(peer.Read(21), MoveFrame(5, 5));
  EXPECT_FALSE(server.Accept(50ms).IsOpen()) << "a second connection was opened";
  ASSERT_TRUE(peer.Send(MoveFrame(5, 6)));
  ASSERT_TRUE(Waits(client_, 17));
  RemoteMove move{-1, -1};
  ASSERT_EQ(ClientPollMove(&move), 1) << "the connection is no longer polled";
  EXPECT_EQ(move.column * 10 + move.row, 56);
  EXPECT_EQ(LogCount("read again only"), loggedBefore + 1) << "said once per connection";
}

INSTANTIATE_TEST_SUITE_P(
    Files, AddressFileMidMatchTest,
    ::testing::Values(FileAtTheSecondMove{"Gone", nullptr}, FileAtTheSecondMove{"BeingRewritten", ""},
                      FileAtTheSecondMove{"Unusable", "127.0.0.1.5\r\n"},
                      FileAtTheSecondMove{"AnotherServer", "127.0.0.2\r\n"}),
    [](const ::testing::TestParamInfo<FileAtTheSecondMove>& file) { return std::string(file.param.name); });

TEST_F(NetworkMatchTest, AConnectionLostMidMatchIsMadeAnewFromTheFile) {
  const PeerSocket server = PeerSocket::Listen();
  PeerSocket peer = ConnectClient(server, 2, 3);
  const int handle = client_.handle;
  peer = PeerSocket();
  // The layer has to notice the loss before the next move, as a move goes to the old handle for as
  // long as that connection counts as alive.
  ASSERT_TRUE(ServiceUntil([&] { return platform::NetWorkLost(handle) == 1; }));
  ClientSendMove(4, 5);
  EXPECT_GT(client_.handle, handle);
  const PeerSocket again = server.Accept();
  EXPECT_EQ(again.Read(21), MoveFrame(4, 5));
}

// A first line that ends in a port: the client connects there, not to the game's port.
class PortInTheAddressFileTest : public NetworkMatchTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(PortInTheAddressFileTest, TheClientConnectsToThePortTheLineNames) {
  const std::string host = GetParam();
  if (host.find(':') != std::string::npos && !HasIPv6Loopback())
    GTEST_SKIP() << "the system has no IPv6 loopback address";
  // Both listeners take IPv4 and IPv6, since "localhost" may resolve to either.
  const PeerSocket server = PeerSocket::ListenOnBothFamilies();
  const PeerSocket elsewhere = PeerSocket::ListenOnBothFamilies();
  // The match port leads to the wrong listener on purpose: a client that ignored the port in the
  // file would turn up at elsewhere.
  SetMatchPort(elsewhere.Port());
  directory_.WriteFile("IP.dat", host + ":" + std::to_string(server.Port()) + "\r\n");
  ClientSendMove(2, 3);
  ASSERT_NE(client_.handle, -1) << platform::LogContents();
  const PeerSocket peer = server.Accept();
  EXPECT_EQ(peer.Read(21), MoveFrame(2, 3));
  ClientSendMove(4, 5);
  EXPECT_EQ(peer.Read(21), MoveFrame(4, 5)) << "the second move took another way";
  EXPECT_FALSE(elsewhere.Accept(50ms).IsOpen()) << "the game's port was used";
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, PortInTheAddressFileTest, ::testing::Values("127.0.0.1", "[::1]", "localhost"),
    [](const ::testing::TestParamInfo<const char*>& entry) {
      // Named by position, because the hosts hold dots, colons and brackets, which a gtest name
      // cannot have. The order has to follow Values above.
      return std::string(entry.index == 0 ? "IPv4" : entry.index == 1 ? "IPv6" : "Name");
    });

TEST_F(NetworkMatchTest, AConnectionLostMidMatchIsMadeAnewToThePortTheFileNamesNow) {
  const PeerSocket server = PeerSocket::Listen();
  PeerSocket peer = ConnectClient(server, 2, 3);
  const int handle = client_.handle;
  const PeerSocket moved = PeerSocket::Listen();
  // Written while the old connection is still up, so it takes effect only once that connection is
  // lost.
  directory_.WriteFile("IP.dat", "127.0.0.1:" + std::to_string(moved.Port()) + "\r\n");
  peer = PeerSocket();
  ASSERT_TRUE(ServiceUntil([&] { return platform::NetWorkLost(handle) == 1; }));
  ClientSendMove(4, 5);
  EXPECT_GT(client_.handle, handle);
  EXPECT_EQ(moved.Accept().Read(21), MoveFrame(4, 5));
  EXPECT_FALSE(server.Accept(50ms).IsOpen()) << "the old port was used";
}

TEST_F(NetworkMatchTest, ARefusedConnectLeavesTheClientWithoutAConnection) {
  directory_.WriteFile("IP.dat", "127.0.0.1");
  // The address is usable but nothing listens at this port, so the failure comes from the connect
  // itself.
  SetMatchPort(UnusedPort());
  ClientSendMove(2, 3);
  EXPECT_EQ(client_.handle, -1);
  RemoteMove move{-1, -1};
  EXPECT_EQ(ClientPollMove(&move), 0);
}

TEST_F(NetworkMatchTest, ClosingTheClientConnectionDeliversTheLastMoveFirst) {
  const PeerSocket server = PeerSocket::Listen();
  const PeerSocket peer = ConnectClient(server, 2, 3);
  ClientSendMove(7, 0);
  // Closing follows the send with no servicing in between, so the peer has to get the whole frame
  // before the end of the stream.
  CloseClientConnection();
  EXPECT_EQ(peer.Read(21), MoveFrame(7, 0));
  EXPECT_TRUE(peer.SeesClosed());
}

TEST_F(NetworkMatchTest, ServerTakesTheFirstClientAndWaitsForItToGo) {
  const int port = ListenForClient();
  // Both clients connect before the wait starts. The first in line becomes the server's client;
  // the other stays connected but gets no moves.
  PeerSocket first = PeerSocket::Connect(port);
  PeerSocket later = PeerSocket::Connect(port);
  WaitForClient();
  ASSERT_NE(server_.handle, -1);
  EXPECT_EQ(pumps_, 0) << "the wait pumped (and might have slept) with its client already there";

  ASSERT_TRUE(first.Send(MoveFrame(2, 3)));
  ASSERT_TRUE(Waits(server_, 17));
  RemoteMove move{-1, -1};
  ASSERT_EQ(ServerPollMove(&move), 1);
  EXPECT_EQ(move.column, 2);
  EXPECT_EQ(move.row, 3);
  // Unlike the client's poll, the server's poll draws nothing: no frame is presented and none is
  // pending.
  EXPECT_EQ(headless::PresentCount(), 0);
  EXPECT_EQ(headless::Pending().Count(), 0);

  ServerSendMove(4, 5);
  EXPECT_EQ(first.Read(21), MoveFrame(4, 5));
  EXPECT_TRUE(later.Read(1, 50ms).empty());

  later = PeerSocket();  // a later client leaving changes nothing
  first = PeerSocket();
  WaitForDisconnect();
  // ProcessMessage gives 0 while the window is open. Past the deadline the hook would have closed
  // it, so this tells a real disconnect from the safety stop.
  EXPECT_EQ(platform::ProcessMessage(), 0) << "the wait ended only because the safety deadline passed";
  const platform::DrawCall* notice = TextAt(headless::LastPresented(), 0, 16);
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text, "切断しました");
  EXPECT_EQ(headless::WaitForKeyCount(), 1);
}

TEST_F(NetworkMatchTest, EscapeEndsTheServersWaitWithoutAClient) {
  const int port = ListenForClient();
  // The key is down before the wait starts, so the wait can end without a client and well before
  // the deadline.
  headless::Input().keys[platform::kKeyEscape] = 1;
  WaitForClient();
  EXPECT_EQ(server_.handle, -1);
  EXPECT_EQ(LayerListeningPort(), port) << "listening goes on";
  RemoteMove move{-1, -1};
  EXPECT_EQ(ServerPollMove(&move), 0);
  ServerSendMove(1, 1);
  WaitForDisconnect();
  EXPECT_EQ(platform::ProcessMessage(), 0);
  ASSERT_NE(TextAt(headless::LastPresented(), 0, 16), nullptr);
  EXPECT_EQ(headless::WaitForKeyCount(), 1);
}

TEST_F(NetworkMatchTest, ClosingTheWindowEndsTheServersWait) {
  ListenForClient();
  // The window is closed on purpose, so ProcessMessage cannot be used here to rule out the
  // deadline. The notice has to be presented even then.
  headless::CloseWindow();
  WaitForClient();
  EXPECT_EQ(server_.handle, -1);
  WaitForDisconnect();
  ASSERT_NE(TextAt(headless::LastPresented(), 0, 16), nullptr);
}

TEST_F(NetworkMatchTest, ClientAndServerPlayAMatchOverOneConnection) {
  ListenForClient();
  directory_.WriteFile("IP.dat", "127.0.0.1\r\n");
  // Both roles run in this one process. The client can connect and send before WaitForClient is
  // called, since the layer is already listening.
  ClientSendMove(2, 3);
  WaitForClient();
  ASSERT_NE(server_.handle, -1);
  RemoteMove move{-1, -1};
  ASSERT_TRUE(Waits(server_, 17));
  ASSERT_EQ(ServerPollMove(&move), 1);
  EXPECT_EQ(move.column * 10 + move.row, 23);
  ServerSendMove(4, 5);
  ASSERT_TRUE(Waits(client_, 17));
  ASSERT_EQ(ClientPollMove(&move), 1);
  EXPECT_EQ(move.column * 10 + move.row, 45);
  ClientSendMove(5, 5);
  ASSERT_TRUE(Waits(server_, 17));
  ASSERT_EQ(ServerPollMove(&move), 1);
  EXPECT_EQ(move.column * 10 + move.row, 55);
  EXPECT_EQ(platform::NextAcceptedNetWork(), -1) << "a second connection was opened";

  // The close has to come first, as WaitForDisconnect would otherwise go on until the deadline.
  CloseClientConnection();
  WaitForDisconnect();
  EXPECT_EQ(platform::ProcessMessage(), 0);
  EXPECT_NE(TextAt(headless::LastPresented(), 0, 16), nullptr);
}

}  // namespace
}  // namespace tavolen::testing
