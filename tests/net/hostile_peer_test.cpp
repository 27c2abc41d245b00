// A running copy of the game against a hostile peer over loopback: a raw socket plays the other side of
// a network match and sends what no copy of the game sends, or vanishes, or floods the server with
// connections. Whatever happens, the match loop keeps running frames, never places a disc on an
// occupied or off-board cell, and still asks the quit question on Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "net/match_state.h"
#include "net/network_match.h"
#include "platform/log.h"
#include "platform/tcp.h"
#include "tests/app/board_screen_fixture.h"
#include "tests/net/loopback.h"
#include "tests/net/silent_flood.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The role of the game's copy; the raw socket plays the other one.
enum class Role { Server, Client };

Bytes MoveFrame(int column, int row) {
  const auto message = EncodeMoveMessage(column, row);
  return Frame(Bytes(message.begin(), message.end()));
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes LengthField(std::uint32_t length, const std::string& then) {
  Bytes bytes{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
              static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  bytes.insert(bytes.end(), then.begin(), then.end());
  return bytes;
}

bool LogMentions(const char* text) {
  return std::strstr(platform::LogContents(), text) != nullptr;
}

// Result: how often the log mentions text.
int LogCount(const char* text) {
  int found = 0;
  for (const char* at = platform::LogContents(); (at = std::strstr(at, text)) != nullptr; ++at) ++found;
  return found;
}

class HostilePeerTest : public BoardScreenTest {
 protected:
  void SetUp() override {
    platform::CloseAllNetWork();
    BoardScreenTest::SetUp();
    // A step that never returns would hang the suite: the window closes after a while instead, so
    // the frame then ends the loop and the test fails.
    const auto deadline = Clock::now() + 20s;
    headless::GetHooks().pump = [deadline] {
      if (Clock::now() > deadline) headless::CloseWindow();
    };
  }
  void TearDown() override {
    platform::CloseAllNetWork();
    ResetNetworkMatch();
  }

  // A server copy whose WaitForClient accepted the raw peer; Black, the peer, is to move.
  void StartServerCopy() {
    ASSERT_EQ(platform::ListenNetWork(0), 0);
    port_ = LayerListeningPort();
    SetMatchPort(port_);
    modes.NetRole = 1;
    peer_ = PeerSocket::Connect(port_);
    ASSERT_TRUE(peer_.IsOpen());
    WaitForClient();
    ASSERT_NE(net_detail::ServerState().handle, -1);
  }

  // A client copy that has played (2, 3) on a connection the raw peer accepted; White, the peer, is to
  // move.
  void StartClientCopy() {
    listener_ = PeerSocket::Listen();
    directory_.WriteFile("IP.dat", "127.0.0.1\r\n");
    SetMatchPort(listener_.Port());
    modes.NetRole = 2;
    ASSERT_TRUE(PlayLocalMove(2, 3));
    peer_ = listener_.Accept();
    ASSERT_TRUE(peer_.IsOpen());
    ASSERT_EQ(peer_.Read(21), MoveFrame(2, 3));
  }

  void StartCopy(Role role) {
    if (role == Role::Server) {
      StartServerCopy();
    } else {
      StartClientCopy();
    }
  }

  static CellState RemoteColour() { return modes.NetRole; }

  // Clicks the cell for one frame. Result: success when the local player's disc landed there.
  ::testing::AssertionResult PlayLocalMove(int column, int row) {
    HoldCell(column, row);
    ::testing::AssertionResult ran = RunCheckedFrame();
    Release();
    if (!ran) return ran;
    if (board.At(column, row) != OtherColour(RemoteColour()))
      return ::testing::AssertionFailure() << "the click on (" << column << ", " << row << ") placed nothing";
    return ::testing::AssertionSuccess();
  }

  // Result: the first cell where the side to move may play, as column * 8 + row, or -1.
  static int FirstLegalCell() {
    for (int cell = 0; cell < kCellCount; ++cell) {
      const int column = cell / kBoardSide;
      const int row = cell % kBoardSide;
      if (board.At(column, row) == Empty && IsLegalMove(column, row, match.TurnCounter) != 0) return cell;
    }
    return -1;
  }

  // Runs one frame. Result: success when the loop goes on and the board changed at most by one move: no
  // change without TurnCounter going up, or one new disc on the Empty cell of LastMove, on the board.
  static ::testing::AssertionResult RunCheckedFrame() {
    const Board before = board;
    const int turn = match.TurnCounter;
    if (RunFrame() != 1) return ::testing::AssertionFailure() << "the frame ended the match loop";
    int added = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
      const CellState was = before.cells[static_cast<unsigned>(cell)];
      const CellState now = board.cells[static_cast<unsigned>(cell)];
      if (now != Empty && now != Black && now != White)
        return ::testing::AssertionFailure() << "cell " << cell << " holds " << now;
      if (was != Empty && now == Empty) return ::testing::AssertionFailure() << "a disc vanished";
      added += was == Empty && now != Empty ? 1 : 0;
    }
    if (match.TurnCounter == turn) {
      if (board.cells == before.cells) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the board changed without a move";
    }
    const CellPosition last = match.LastMove;
    if (match.TurnCounter != turn + 1 || added != 1 || OnBoard(last.column, last.row) == 0 ||
        before.At(last.column, last.row) != Empty) {
      return ::testing::AssertionFailure()
             << "a move to (" << last.column << ", " << last.row << ") added " << added << " discs";
    }
    return ::testing::AssertionSuccess();
  }

  // Runs checked frames, 1 ms apart, until done() holds (within limit and 5000 frames: a busy machine may
  // take far longer than the frames' own 5 s for them).
  template <typename Done>
  static ::testing::AssertionResult RunFramesUntil(Done done, std::chrono::milliseconds limit = 30000ms) {
    const auto deadline = Clock::now() + limit;
    for (int frame = 0; frame < 5000 && Clock::now() < deadline; ++frame) {
      ::testing::AssertionResult ran = RunCheckedFrame();
      if (!ran) return ran;
      if (done()) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(1ms);
    }
    return ::testing::AssertionFailure()
           << "the awaited state did not come within " << limit.count() << " ms";
  }

  // Runs checked frames, 1 ms apart, for the whole duration (at most 5000 frames).
  static ::testing::AssertionResult RunFramesFor(std::chrono::milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    for (int frame = 0; frame < 5000 && Clock::now() < deadline; ++frame) {
      ::testing::AssertionResult ran = RunCheckedFrame();
      if (!ran) return ran;
      std::this_thread::sleep_for(1ms);
    }
    return ::testing::AssertionSuccess();
  }

  // Holds Esc for one frame. Result: success when that frame asked "終了しますか？" (answered No, so the
  // match goes on).
  static ::testing::AssertionResult QuitBoxComesOnEscape() {
    const std::size_t asked = headless::Questions().size();
    HoldKey(platform::kKeyEscape);
    ::testing::AssertionResult ran = RunCheckedFrame();
    HoldKey(platform::kKeyEscape, false);
    if (!ran) return ran;
    const auto& questions = headless::Questions();
    if (questions.size() != asked + 1 || std::string(questions.back().text.data()) != Quit())
      return ::testing::AssertionFailure() << "Esc did not bring up the quit question";
    return RunCheckedFrame();
  }

  // Result: success when the remote move on (column, row) has been applied within the time.
  ::testing::AssertionResult RemoteMoveArrives(int column, int row) {
    const int turn = match.TurnCounter;
    ::testing::AssertionResult arrived = RunFramesUntil([turn] { return match.TurnCounter != turn; });
    if (!arrived) return arrived;
    if (match.LastMove.column != column || match.LastMove.row != row ||
        board.At(column, row) != RemoteColour()) {
      return ::testing::AssertionFailure()
             << "the move went to (" << match.LastMove.column << ", " << match.LastMove.row << ")";
    }
    return ::testing::AssertionSuccess();
  }

  // The peer plays the remote colour's first legal move, then the local player replies. Result: success
  // when both were applied and the reply reached the peer.
  ::testing::AssertionResult ExchangeAMove(const PeerSocket& peer) {
    const int remoteCell = FirstLegalCell();
    if (remoteCell == -1) return ::testing::AssertionFailure() << "the remote colour has no move";
    if (!peer.Send(MoveFrame(remoteCell / kBoardSide, remoteCell % kBoardSide)))
      return ::testing::AssertionFailure() << "the peer could not send";
    ::testing::AssertionResult arrived = RemoteMoveArrives(remoteCell / kBoardSide, remoteCell % kBoardSide);
    if (!arrived) return arrived;
    const int localCell = FirstLegalCell();
    if (localCell == -1) return ::testing::AssertionFailure() << "the local colour has no move";
    ::testing::AssertionResult played = PlayLocalMove(localCell / kBoardSide, localCell % kBoardSide);
    if (!played) return played;
    if (peer.Read(21) != MoveFrame(localCell / kBoardSide, localCell % kBoardSide))
      return ::testing::AssertionFailure() << "the reply went elsewhere";
    return ::testing::AssertionSuccess();
  }

  int port_ = -1;
  PeerSocket listener_;
  PeerSocket peer_;
  ScratchWorkingDirectory directory_;
};

Bytes Joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// What the peer sends while the copy waits for its move, and what must come of it.
struct HostileBytes {
  const char* name;
  Bytes bytes;
  enum Outcome { Dropped, Applied, Refused } outcome;
  int column;  // where an Applied move lands
  int row;
  const char* logged = nullptr;  // what the log says about a Refused move, when it says something
  // Once the move is in, the local player replies; then the rest of the bytes: kNotLooked, kNothingMore
  // (no move is applied), or column * 8 + row of the one move they carry.
  int afterReply = kNotLooked;

  static constexpr int kNotLooked = -2;
  static constexpr int kNothingMore = -1;
};

constexpr int kNothingMore = HostileBytes::kNothingMore;

const HostileBytes kHostileBytes[] = {
    {"GarbageText", Text("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"), HostileBytes::Dropped, 0, 0},
    {"GarbageBinary", Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x38, 0x38, 0xFF, 0x01, 0x02},
     HostileBytes::Dropped, 0, 0},
    {"LengthAllOnes", LengthField(0xFFFFFFFFu, "23" + std::string(15, '\0')), HostileBytes::Dropped, 0, 0},
    {"LengthOneOverTheLimit", LengthField(4097, "23" + std::string(15, '\0')), HostileBytes::Dropped, 0, 0},
    {"ThreeBytePayload", Frame("52x"), HostileBytes::Applied, 5, 2, nullptr, kNothingMore},
    {"FortyBytePayload", Frame("25" + std::string(38, 'z')), HostileBytes::Applied, 2, 5, nullptr,
     kNothingMore},
    {"EmptyPayload", Frame(""), HostileBytes::Refused, 0, 0, nullptr, kNothingMore},
    // The one-byte frame's row is byte 1 of the receive buffer, still 0; the move frame waits its turn.
    {"OneByteAndAMoveTogether", Joined(Frame("5"), MoveFrame(5, 5)), HostileBytes::Applied, 5, 0, nullptr,
     5 * kBoardSide + 5},
    {"OccupiedCell", MoveFrame(3, 3), HostileBytes::Refused, 0, 0, "occupied cell"},
    {"ColumnEight", MoveFrame(8, 0), HostileBytes::Refused, 0, 0, "off the board"},
    {"RowEight", MoveFrame(0, 8), HostileBytes::Refused, 0, 0, "off the board"},
    {"BothEight", Frame("88"), HostileBytes::Refused, 0, 0, "off the board"},
};

// Names the cases in test output.
void PrintTo(const HostileBytes& hostile, std::ostream* out) {
  *out << hostile.name;
}
void PrintTo(Role role, std::ostream* out) {
  *out << (role == Role::Server ? "server copy" : "client copy");
}

class HostileBytesTest : public HostilePeerTest,
                         public ::testing::WithParamInterface<std::tuple<Role, HostileBytes>> {};

TEST_P(HostileBytesTest, TheMatchGoesOnAndOnlyAnEmptyCellOnTheBoardTakesADisc) {
  const auto& [role, hostile] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartCopy(role));
  const int turn = match.TurnCounter;
  ASSERT_TRUE(peer_.Send(hostile.bytes));

  switch (hostile.outcome) {
    case HostileBytes::Dropped:
      // The layer closes a connection whose stream cannot be frames; nothing from it is applied later.
      ASSERT_TRUE(RunFramesUntil([this] { return peer_.ClosedByTheOtherEnd(); }));
      peer_.Send(MoveFrame(5, 5));
      ASSERT_TRUE(RunFramesFor(100ms));
      EXPECT_EQ(match.TurnCounter, turn);
      break;
    case HostileBytes::Applied:
      ASSERT_TRUE(RemoteMoveArrives(hostile.column, hostile.row));
      break;
    case HostileBytes::Refused:
      // Nothing is applied, and the connection still carries the next move.
      if (hostile.logged != nullptr) {
        ASSERT_TRUE(RunFramesUntil([&] { return LogMentions(hostile.logged); }));
      }
      ASSERT_TRUE(RunFramesFor(100ms));
      EXPECT_EQ(match.TurnCounter, turn);
      ASSERT_TRUE(peer_.Send(MoveFrame(5, 5)));
      ASSERT_TRUE(RemoteMoveArrives(5, 5));
      break;
  }
  if (hostile.afterReply != HostileBytes::kNotLooked) {
    // The reply's own frame polls again once the remote colour is to move, so a move waiting in the
    // layer is applied in that same frame.
    const int beforeTheReply = match.TurnCounter;
    const int localCell = FirstLegalCell();
    ASSERT_NE(localCell, -1);
    HoldCell(localCell / kBoardSide, localCell % kBoardSide);
    ASSERT_EQ(RunFrame(), 1);
    Release();
    ASSERT_EQ(board.At(localCell / kBoardSide, localCell % kBoardSide), OtherColour(RemoteColour()));
    if (hostile.afterReply == kNothingMore) {
      ASSERT_TRUE(RunFramesFor(200ms));
      EXPECT_EQ(match.TurnCounter, beforeTheReply + 1) << "bytes left over from the frame made another move";
    } else {
      const int column = hostile.afterReply / kBoardSide;
      const int row = hostile.afterReply % kBoardSide;
      ASSERT_TRUE(RunFramesUntil([beforeTheReply] { return match.TurnCounter == beforeTheReply + 2; }));
      EXPECT_EQ(match.LastMove.column * kBoardSide + match.LastMove.row, hostile.afterReply);
      EXPECT_EQ(board.At(column, row), RemoteColour());
    }
  }
  EXPECT_TRUE(QuitBoxComesOnEscape());
}

std::string HostileName(const ::testing::TestParamInfo<std::tuple<Role, HostileBytes>>& entry) {
  return std::string(std::get<0>(entry.param) == Role::Server ? "Server" : "Client") + "_" +
         std::get<1>(entry.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothRoles, HostileBytesTest,
                         ::testing::Combine(::testing::Values(Role::Server, Role::Client),
                                            ::testing::ValuesIn(kHostileBytes)),
                         HostileName);

class HostileRoleTest : public HostilePeerTest, public ::testing::WithParamInterface<Role> {};

TEST_P(HostileRoleTest, HalfAFrameThenSilenceIsWaitedOutAndTheRestStillCounts) {
  ASSERT_NO_FATAL_FAILURE(StartCopy(GetParam()));
  const int turn = match.TurnCounter;
  const Bytes frame = MoveFrame(5, 5);
  ASSERT_TRUE(peer_.Send(Bytes(frame.begin(), frame.begin() + 10)));
  ASSERT_TRUE(RunFramesFor(300ms));
  EXPECT_EQ(match.TurnCounter, turn);
  EXPECT_TRUE(QuitBoxComesOnEscape());

  ASSERT_TRUE(peer_.Send(Bytes(frame.begin() + 10, frame.end())));
  EXPECT_TRUE(RemoteMoveArrives(5, 5));
}

TEST_P(HostileRoleTest, APeerThatVanishesMidMatchLeavesTheMatchWaiting) {
  ASSERT_NO_FATAL_FAILURE(StartCopy(GetParam()));
  // One full exchange first: the peer's move, then the local reply.
  const int remoteCell = FirstLegalCell();
  ASSERT_NE(remoteCell, -1);
  ASSERT_TRUE(peer_.Send(MoveFrame(remoteCell / kBoardSide, remoteCell % kBoardSide)));
  ASSERT_TRUE(RemoteMoveArrives(remoteCell / kBoardSide, remoteCell % kBoardSide));

  peer_.Vanish();
  listener_ = PeerSocket();
  const int localCell = FirstLegalCell();
  ASSERT_NE(localCell, -1);
  ASSERT_TRUE(PlayLocalMove(localCell / kBoardSide, localCell % kBoardSide));  // sent into the void
  const int turn = match.TurnCounter;
  ASSERT_TRUE(RunFramesFor(300ms));
  EXPECT_EQ(match.TurnCounter, turn);
  EXPECT_EQ(match.InputOpen, 0) << "the local player could move for the remote colour";
  EXPECT_TRUE(QuitBoxComesOnEscape());
}

TEST_P(HostileRoleTest, AStreamOfRefusedMovesLogsAFewLinesAndThenOneCount) {
  const Role role = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartCopy(role));
  // 300 moves onto an occupied cell (five seconds of frames), then one the copy takes.
  Bytes stream;
  for (int i = 0; i < 300; ++i) stream = Joined(std::move(stream), MoveFrame(3, 3));
  stream = Joined(std::move(stream), MoveFrame(5, 5));
  const int linesBefore = LogCount("occupied cell");
  const int countedBefore = LogCount("are counted, not logged");
  const int summedBefore = LogCount("300 received moves were refused");
  ASSERT_TRUE(peer_.Send(stream));
  ASSERT_TRUE(RemoteMoveArrives(5, 5));
  EXPECT_EQ(LogCount("occupied cell"), linesBefore + 5);
  EXPECT_EQ(LogCount("are counted, not logged"), countedBefore + 1);

  // The count comes once the connection ends.
  if (role == Role::Client) {
    CloseClientConnection();
  } else {
    peer_ = PeerSocket();
    WaitForDisconnect();
  }
  EXPECT_EQ(LogCount("300 received moves were refused"), summedBefore + 1);
}

std::string RoleName(const ::testing::TestParamInfo<Role>& role) {
  return role.param == Role::Server ? "Server" : "Client";
}

INSTANTIATE_TEST_SUITE_P(BothRoles, HostileRoleTest, ::testing::Values(Role::Server, Role::Client), RoleName);

TEST_F(HostilePeerTest, ABurstOfConnectionsLeavesTheServersOwnClientInCharge) {
  ASSERT_NO_FATAL_FAILURE(StartServerCopy());
  // The client's first move makes its connection the match's; the burst comes after it.
  ASSERT_TRUE(ExchangeAMove(peer_));
  std::vector<PeerSocket> burst;
  for (int i = 0; i < 200; ++i) {
    burst.push_back(PeerSocket::StartConnect(port_));
    if (i % 10 == 9) {
      ASSERT_TRUE(RunCheckedFrame());
    }
  }
  // Every connection that got through offers a move; none of them may be applied.
  ASSERT_TRUE(RunFramesUntil([] { return LogMentions("too many connections held"); }));
  const int remoteCell = FirstLegalCell();
  ASSERT_NE(remoteCell, -1);
  const Bytes offered = MoveFrame(remoteCell / kBoardSide, remoteCell % kBoardSide);
  for (const PeerSocket& socket : burst) {
    socket.SendNow(offered);
  }
  const int turn = match.TurnCounter;
  ASSERT_TRUE(RunFramesFor(200ms));
  EXPECT_EQ(match.TurnCounter, turn);

  burst.clear();
  ASSERT_TRUE(ExchangeAMove(peer_));
  EXPECT_TRUE(QuitBoxComesOnEscape());
}

TEST_F(HostilePeerTest, AConnectionGoneBeforeTheClientIsPassedOverAndTheClientsMovesAreApplied) {
  ASSERT_EQ(platform::ListenNetWork(0), 0);
  port_ = LayerListeningPort();
  SetMatchPort(port_);
  modes.NetRole = 1;
  // A port probe (a scanner, a client that gave up) connects to the waiting server and goes before the
  // real client comes. (A reset instead of a close fails the accept itself and leaves no connection.)
  ASSERT_TRUE(PeerSocket::Connect(port_).IsOpen());
  ServiceFor(100ms);  // the layer accepts the probe and sees it gone
  peer_ = PeerSocket::Connect(port_);
  ASSERT_TRUE(peer_.IsOpen());
  WaitForClient();
  ASSERT_NE(net_detail::ServerState().handle, -1);

  ASSERT_TRUE(peer_.Send(MoveFrame(2, 3)));
  ASSERT_TRUE(RemoteMoveArrives(2, 3));
  const int localCell = FirstLegalCell();
  ASSERT_NE(localCell, -1);
  ASSERT_TRUE(PlayLocalMove(localCell / kBoardSide, localCell % kBoardSide));
  EXPECT_EQ(peer_.Read(21), MoveFrame(localCell / kBoardSide, localCell % kBoardSide));
  EXPECT_EQ(platform::NextLostNetWork(), -1) << "the probe's connection was kept";
}

// Connections that come before the client and hold on without a move: a port probe or banner grabber.
struct HeldProbes {
  const char* name;
  int count;
  bool closedAfter200ms;  // else silent and open until the test ends
  // Where the client connects from: the probes' own address, or another. Probes that fill the server
  // within their grace keep a newcomer from their own address out, never one from another.
  const char* clientFrom;
};

void PrintTo(const HeldProbes& probes, std::ostream* out) {
  *out << probes.name;
}

class HeldProbeTest : public HostilePeerTest, public ::testing::WithParamInterface<HeldProbes> {};

TEST_P(HeldProbeTest, TheClientBehindThemPlaysBothWaysAndTheyAreClosed) {
  const HeldProbes& probes = GetParam();
  ASSERT_EQ(platform::ListenNetWork(0), 0);
  port_ = LayerListeningPort();
  SetMatchPort(port_);
  modes.NetRole = 1;
  const int closedBefore = LogCount("closed without a move");
  std::vector<PeerSocket> held;
  held.push_back(PeerSocket::Connect(port_));
  ASSERT_TRUE(held.back().IsOpen());
  WaitForClient();
  ASSERT_NE(net_detail::ServerState().handle, -1) << "the wait did not end at the probe";
  for (int i = 1; i < probes.count; ++i) {
    held.push_back(PeerSocket::Connect(port_));
    ASSERT_TRUE(RunCheckedFrame());
  }
  if (probes.closedAfter200ms) {
    // The probe's own timing: it holds its connection for 0.2 s while the server's frames run.
    ASSERT_TRUE(RunFramesFor(200ms));
    held.clear();
  }
  peer_ = PeerSocket::ConnectFrom(probes.clientFrom, port_);
  ASSERT_TRUE(peer_.IsOpen());
  ASSERT_TRUE(ExchangeAMove(peer_));
  ASSERT_TRUE(ExchangeAMove(peer_));
  for (const PeerSocket& probe : held) EXPECT_TRUE(probe.SeesClosed()) << "a probe's connection was kept";
  if (probes.count == 1 && !probes.closedAfter200ms) {
    EXPECT_EQ(LogCount("closed without a move"), closedBefore + 1);
  }
  EXPECT_TRUE(QuitBoxComesOnEscape());
}

INSTANTIATE_TEST_SUITE_P(Probes, HeldProbeTest,
                         ::testing::Values(HeldProbes{"SilentAndOpen", 1, false, "127.0.0.1"},
                                           HeldProbes{"ClosedAfter200ms", 1, true, "127.0.0.1"},
                                           HeldProbes{"MoreThanAreHeld", 20, false, "127.0.0.3"}),
                         [](const ::testing::TestParamInfo<HeldProbes>& entry) {
                           return std::string(entry.param.name);
                         });

// One host floods the waiting server with silent connections while the real client, from another
// address, connects and sends its first move only after a while (a lost first segment costs 200 ms or
// more).
struct FloodCase {
  int connectionsPerSecond;
  int firstMoveAfterMs;
};

void PrintTo(const FloodCase& flood, std::ostream* out) {
  *out << flood.connectionsPerSecond << "/s, first move after " << flood.firstMoveAfterMs << " ms";
}

class ConnectionFloodTest : public HostilePeerTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(ConnectionFloodTest, TheClientFromAnotherAddressIsChosenAndItsMovesGoBothWays) {
  const FloodCase& flood = GetParam();
  ASSERT_EQ(platform::ListenNetWork(0), 0);
  port_ = LayerListeningPort();
  SetMatchPort(port_);
  modes.NetRole = 1;
  SilentFlood flooder("127.0.0.2", port_, flood.connectionsPerSecond, 10s);
  WaitForClient();  // ends at the first connection held, one of the flood's
  ASSERT_NE(net_detail::ServerState().handle, -1);
  // The client comes once the flood has filled everything the server holds for silent connections
  // (and at the higher rates, 200 ms of the flood's).
  const int floodBeforeTheClient = std::max(10, flood.connectionsPerSecond / 5);
  ASSERT_TRUE(RunFramesUntil([&] { return flooder.Started() >= floodBeforeTheClient; }));
  peer_ = PeerSocket::ConnectFrom("127.0.0.3", port_);
  ASSERT_TRUE(peer_.IsOpen()) << "the client's connect did not get through";
  ASSERT_TRUE(RunFramesFor(std::chrono::milliseconds(flood.firstMoveAfterMs)));
  ASSERT_TRUE(ExchangeAMove(peer_)) << flooder.Started() << " flood connections so far";
  ASSERT_TRUE(ExchangeAMove(peer_));
  flooder.Stop();
  EXPECT_TRUE(QuitBoxComesOnEscape());
}

INSTANTIATE_TEST_SUITE_P(RatesAndDelays, ConnectionFloodTest,
                         ::testing::Values(FloodCase{20, 0}, FloodCase{20, 300}, FloodCase{20, 1500},
                                           FloodCase{2000, 0}, FloodCase{2000, 300}, FloodCase{2000, 1500},
                                           FloodCase{20000, 0}, FloodCase{20000, 300},
                                           FloodCase{20000, 1500}),
                         [](const ::testing::TestParamInfo<FloodCase>& entry) {
                           return std::to_string(entry.param.connectionsPerSecond) + "PerSecond" +
                                  std::to_string(entry.param.firstMoveAfterMs) + "ms";
                         });

TEST_F(HostilePeerTest, AfterYesTheServerShowsTheNoticeWithinOnePumpThoughManyLossesAreQueued) {
  ASSERT_NO_FATAL_FAILURE(StartServerCopy());
  ASSERT_TRUE(ExchangeAMove(peer_));  // its first move makes the client's connection the match's
  // Connections the server never reads, then its own client, all gone before its player quits: every
  // loss waits as a report, the server's own the newest.
  std::vector<PeerSocket> others;
  for (int i = 0; i < 5; ++i) others.push_back(PeerSocket::Connect(port_));
  std::array<platform::NetworkSocket, 16> sockets{};
  const auto watched = [&sockets] { return platform::NetworkWaitDescriptors(sockets.data(), 16); };
  ASSERT_TRUE(RunFramesUntil([&] { return watched() == 7; })) << "the listener and six connections";
  others.clear();
  ASSERT_TRUE(RunFramesUntil([&] { return watched() == 2; }));
  peer_ = PeerSocket();
  ASSERT_TRUE(RunFramesUntil([&] { return watched() == 1; }));

  int pumps = 0;
  int pumpsAtYes = -1;
  int pumpsAtNotice = -1;
  const auto deadline = Clock::now() + 5s;
  headless::GetHooks().pump = [&pumps, deadline] {
    ++pumps;
    if (Clock::now() > deadline) headless::CloseWindow();
  };
  headless::GetHooks().answer = [&](const char*, const char* text, platform::Buttons) {
    if (std::string(text) != Quit()) return platform::kIdNo;
    pumpsAtYes = pumps;
    return platform::kIdYes;
  };
  headless::GetHooks().afterPresent = [&](int) {
    const platform::DrawList& texts = headless::LastPresented();
    for (int i = 0; i < texts.Count(); ++i) {
      if (std::string(texts[i].text) == "切断しました" && pumpsAtNotice == -1) pumpsAtNotice = pumps;
    }
  };
  HoldKey(platform::kKeyEscape);
  while (RunFrame() == 1) {
  }
  WaitForDisconnect();
  ASSERT_NE(pumpsAtYes, -1);
  ASSERT_NE(pumpsAtNotice, -1) << "no notice";
  EXPECT_LE(pumpsAtNotice - pumpsAtYes, 1);
}

TEST_F(HostilePeerTest, AServerGoneBeforeTheFirstMoveLeavesTheClientWaiting) {
  directory_.WriteFile("IP.dat", "127.0.0.1\r\n");
  SetMatchPort(UnusedPort());
  modes.NetRole = 2;
  ASSERT_TRUE(PlayLocalMove(2, 3));
  EXPECT_EQ(net_detail::ClientState().handle, -1);
  EXPECT_EQ(match.InputOpen, 0);
  const Board afterTheMove = board;
  const int turn = match.TurnCounter;
  ASSERT_TRUE(RunFramesFor(200ms));
  EXPECT_EQ(match.TurnCounter, turn);
  EXPECT_EQ(board.cells, afterTheMove.cells);
  // The local player may not move for White, the remote colour.
  const int whiteCell = FirstLegalCell();
  ASSERT_NE(whiteCell, -1);
  HoldCell(whiteCell / kBoardSide, whiteCell % kBoardSide);
  ASSERT_TRUE(RunCheckedFrame());
  Release();
  EXPECT_EQ(board.At(whiteCell / kBoardSide, whiteCell % kBoardSide), Empty);
  EXPECT_TRUE(QuitBoxComesOnEscape());
}

}  // namespace
}  // namespace tavolen::testing
