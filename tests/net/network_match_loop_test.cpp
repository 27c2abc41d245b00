// Whole network matches between two copies of the game, the server and the client each in a child
// process (this program started again with --server-copy or --client-copy) with its own Board and network
// layer, both on the headless platform and driven frame by frame by the match loop. They talk only through
// the game's own TCP connection over loopback; each child reports what it saw through files in a folder of
// its own once its match is over. Both players answer Yes to play again until the match has had its number
// of games.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game.h"
#include "app/game_state.h"
#include "app/image_set.h"
#include "app/match_loop.h"
#include "net/match_state.h"
#include "net/network_match.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "rules/board.h"
#include "tests/net/child_process.h"
#include "tests/net/loopback.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace headless = platform::headless;

// Bounds that keep a broken match from hanging the suite; a sound match needs a few hundred frames.
constexpr auto kMatchTimeLimit = 30s;
constexpr int kFrameLimit = 20000;
constexpr auto kReportTimeLimit = 15s;
constexpr const char* kServerCopyFlag = "--server-copy";
constexpr const char* kClientCopyFlag = "--client-copy";

constexpr const char* kPassText = "置ける場所がありません passします";
constexpr const char* kPlayAgainText = "もう一度プレイされますか？";
constexpr const char* kDisconnectedText = "切断しました";

// A presented position that differs from the one presented before, as one copy saw it. It is one move
// after the position before it, or two: the frame of a local move polls for the remote one right after the
// local click, and a quick peer's answer may already be there.
struct Snapshot {
  std::array<std::int8_t, kCellCount> cells{};
  std::int8_t lastColumn = 0;
  std::int8_t lastRow = 0;
  std::int8_t game = 0;  // games finished before it (play-again boxes asked)
  bool operator==(const Snapshot&) const = default;
};

// What one copy saw during its match.
struct SideSummary {
  int frames = 0;
  int passBoxes = 0;
  int playAgainBoxes = 0;
  int decoyFrames = 0;   // frames in which the local player held a cell that only the remote colour may take
  int decoysPlaced = 0;  // such frames after which that cell held a disc
  int openingDecoyFrames = 0;  // decoy frames that began on a game's opening position
  int loopEnded = 0;           // the match loop ended by itself, after the play-again box
  int timedOut = 0;
  int connected = 0;         // server: WaitForClient accepted the client
  int laterConnections = 0;  // server: connections accepted after the client's, by the end of its match
  int disconnectNotice = 0;  // server: "切断しました" presented and a key waited for, once
  int snapshotCount = 0;
};

struct Side {
  SideSummary summary;
  std::vector<Snapshot> snapshots;
};

// Result: how many questions with this text were asked.
int CountQuestions(const char* text) {
  int asked = 0;
  for (const headless::Question& question : headless::Questions())
    asked += std::strcmp(question.text.data(), text) == 0;
  return asked;
}

Snapshot TakeSnapshot() {
  Snapshot snapshot;
  snapshot.game = static_cast<std::int8_t>(CountQuestions(kPlayAgainText));
  for (std::size_t i = 0; i < snapshot.cells.size(); ++i)
    snapshot.cells[i] = static_cast<std::int8_t>(board.cells[i]);
  snapshot.lastColumn = static_cast<std::int8_t>(match.LastMove.column);
  snapshot.lastRow = static_cast<std::int8_t>(match.LastMove.row);
  return snapshot;
}

std::string BoardText(const Snapshot& snapshot) {
  std::string text;
  for (int row = 0; row < kBoardSide; ++row) {
    for (int column = 0; column < kBoardSide; ++column) {
      text += ".XO"[snapshot.cells[static_cast<unsigned>(column * kBoardSide + row)]];
    }
    text += '\n';
  }
  return text + "game " + std::to_string(snapshot.game + 1) + ", last move " +
         std::to_string(snapshot.lastColumn) + "," + std::to_string(snapshot.lastRow);
}

void PrintTo(const Snapshot& snapshot, std::ostream* out) {
  *out << "\n" << BoardText(snapshot);
}

// Result: how many cells of the snapshot hold a disc.
int Discs(const Snapshot& snapshot) {
  int discs = 0;
  for (const std::int8_t cell : snapshot.cells) discs += cell != Empty;
  return discs;
}

// Both players follow one fixed rule, so each copy knows the move the other will make: the first legal
// cell in the order of the hint scan. Result: that cell, or (-1, -1) when the side to move has none.
CellPosition ChosenMove(int turn) {
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) == Empty && IsLegalMove(column, row, turn) != 0)
        return CellPosition{column, row};
    }
  }
  return CellPosition{-1, -1};
}

// Result: the last legal cell of the side to move in scan order when it differs from its chosen move:
// a cell the remote player will not take, so a disc there can only come from a local click.
// (-1, -1) when there is no such cell.
CellPosition DecoyMove(int turn) {
  for (int column = kBoardSide - 1; column >= 0; --column) {
    for (int row = kBoardSide - 1; row >= 0; --row) {
      if (board.At(column, row) != Empty || IsLegalMove(column, row, turn) == 0) continue;
      const CellPosition chosen = ChosenMove(turn);
      if (chosen.column == column && chosen.row == row) return CellPosition{-1, -1};
      return CellPosition{column, row};
    }
  }
  return CellPosition{-1, -1};
}

void HoldCell(CellPosition cell) {
  headless::Input().mouseButtons = platform::kMouseLeft;
  headless::Input().mouseX = 84 + 68 * cell.column;
  headless::Input().mouseY = 79 + 68 * cell.row;
}

// Puts the local player's hand on the mouse for the coming frame: on its own turn it holds the button on
// its chosen move; on the remote colour's turn on a cell only that colour could take. Result: the cell
// held on the remote colour's turn, or (-1, -1).
CellPosition HoldForNextFrame(CellState localColour) {
  headless::Input().mouseButtons = 0;
  const int turn = match.TurnCounter;
  if (ColourOfTurn(turn) == localColour) {
    const CellPosition chosen = ChosenMove(turn);
    if (chosen.column >= 0) HoldCell(chosen);
    return CellPosition{-1, -1};
  }
  const CellPosition decoy = DecoyMove(turn);
  if (decoy.column >= 0) HoldCell(decoy);
  return decoy;
}

// Starts one copy of the game as start-up would, with a pump that paces the frames like a display and
// closes the window once the time is up, and a player who answers OK to a pass at once, Yes to play again
// until `games` games have been played, and No to the rest.
void StartCopy(int* timedOut, int games) {
  headless::Reset();
  ResetGameState();
  StartUp();
  const auto deadline = Clock::now() + kMatchTimeLimit;
  headless::GetHooks().pump = [deadline, timedOut] {
    if (Clock::now() > deadline) {
      *timedOut = 1;
      headless::CloseWindow();
    }
    std::this_thread::sleep_for(1ms);
  };
  headless::GetHooks().answer = [gamesLeft = games](const char*, const char* text,
                                                    platform::Buttons) mutable {
    // Passes are answered at once, so the side that moves twice in a row can have both moves waiting
    // at the peer's next poll.
    if (std::strcmp(text, kPassText) == 0) return platform::kIdOk;
    if (std::strcmp(text, kPlayAgainText) == 0 && --gamesLeft > 0) return platform::kIdYes;
    return platform::kIdNo;
  };
}

// Result: whether the board holds a game's opening position, no move made yet.
bool AtOpening() {
  Board opening;
  opening.At(3, 3) = White;
  opening.At(4, 4) = White;
  opening.At(3, 4) = Black;
  opening.At(4, 3) = Black;
  return board.cells == opening.cells;
}

// Runs the match loop frame by frame as RunMatchLoop does, playing for localColour, and records the
// position of every presented frame that changed it: every move, the last of a game too (the play-again
// box, asked after that present, puts the opening back). The opening itself is left out: the client
// makes its first move in the first frame of a new game, so only the server presents it.
void PlayMatch(CellState localColour, Side* side) {
  SideSummary& summary = side->summary;
  side->snapshots.reserve(2 * kCellCount);
  if (platform::ProcessMessage() != 0) return;
  Snapshot previous = TakeSnapshot();
  headless::GetHooks().afterPresent = [side, &previous](int) {
    const Snapshot now = TakeSnapshot();
    if (!(now == previous) && !AtOpening()) side->snapshots.push_back(now);
    previous = now;
  };
  int goesOn = 1;
  while (goesOn != 0 && summary.frames < kFrameLimit) {
    const bool opening = AtOpening();
    const CellPosition decoy = HoldForNextFrame(localColour);
    goesOn = RunFrame();
    ++summary.frames;
    if (decoy.column >= 0) {
      ++summary.decoyFrames;
      summary.openingDecoyFrames += opening;
      summary.decoysPlaced += board.At(decoy.column, decoy.row) != Empty;
    }
  }
  headless::GetHooks().afterPresent = nullptr;
  // The loop's last frame only finds KeepRunning 0; the frame before asked the play-again box.
  summary.loopEnded = goesOn == 0 && match.KeepRunning == 0 && summary.timedOut == 0;
  summary.passBoxes = CountQuestions(kPassText);
  summary.playAgainBoxes = CountQuestions(kPlayAgainText);
}

// Writes the bytes to the file at path whole: under another name first, renamed when complete, so a
// reader never sees part of it. Result: true on success.
bool WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

// Reads the file at path again and again until take() accepts its bytes or the deadline passes (the
// file may not be there yet, or, on some systems, be seen before it is whole). Result: whether take()
// accepted them.
bool ReadWhenWhole(const std::filesystem::path& path, Clock::time_point deadline,
                   const std::function<bool(const std::vector<std::uint8_t>&)>& take) {
  for (;;) {
    std::ifstream file(path, std::ios::binary);
    if (file && take({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()})) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
}

template <typename Value>
void Append(std::vector<std::uint8_t>& bytes, const Value* values, std::size_t count) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(values);
  bytes.insert(bytes.end(), first, first + count * sizeof(Value));
}

// Result: whether the latest presented frame drew this text at (x, y).
bool PresentedText(int x, int y, const char* text) {
  const platform::DrawList& frame = headless::LastPresented();
  for (int i = 0; i < frame.Count(); ++i) {
    const platform::DrawCall& call = frame[i];
    if (call.kind == platform::DrawKind::Text && call.x == x && call.y == y &&
        std::strcmp(call.text, text) == 0) {
      return true;
    }
  }
  return false;
}

// Writes the summary and the recorded positions into the folder's report. Result: true when all was
// written.
bool WriteReport(const std::filesystem::path& folder, Side* side) {
  side->summary.snapshotCount = static_cast<int>(side->snapshots.size());
  std::vector<std::uint8_t> report;
  Append(report, &side->summary, 1);
  Append(report, side->snapshots.data(), side->snapshots.size());
  return WriteWhole(folder / "report", report);
}

// The server's copy, in the child: listens on a free port, tells the parent which, waits for the client,
// plays White, waits for the client to go, and reports. Result: the child's exit status.
int RunServerCopy(const std::filesystem::path& folder, int games) {
  Side side;
  StartCopy(&side.summary.timedOut, games);
  if (platform::ListenNetWork(0) != 0) return 2;
  const int port = LayerListeningPort();
  SetMatchPort(port);
  std::vector<std::uint8_t> portBytes;
  Append(portBytes, &port, 1);
  if (!WriteWhole(folder / "port", portBytes)) return 3;
  modes.NetRole = 1;
  WaitForClient();
  side.summary.connected = net_detail::ServerState().handle != -1;
  PlayMatch(White, &side);
  while (platform::NextAcceptedNetWork() != -1) ++side.summary.laterConnections;
  WaitForDisconnect();
  side.summary.disconnectNotice = PresentedText(0, 16, kDisconnectedText) && headless::WaitForKeyCount() == 1;
  return WriteReport(folder, &side) ? 0 : 4;
}

// The client's copy, in the child: reads the server's address from ./IP.dat, plays Black, closes its
// connection at shutdown, and reports. Result: the child's exit status.
int RunClientCopy(const std::filesystem::path& folder, int port, int games) {
  const ScratchWorkingDirectory directory;
  directory.WriteFile("IP.dat", "127.0.0.1\r\n");
  Side side;
  StartCopy(&side.summary.timedOut, games);
  SetMatchPort(port);
  modes.NetRole = 2;
  PlayMatch(Black, &side);
  CloseClientConnection();
  platform::ShutdownKit();
  return WriteReport(folder, &side) ? 0 : 4;
}

// A copy of the game in a child process: this program with the flag of the copy's role, a folder of its
// own to report into, and the further arguments given. Killed when the test leaves, unless it ended by
// itself before.
class CopyProcess {
 public:
  CopyProcess(const char* flag, const std::vector<std::string>& arguments)
      : folder_(MakeScratchFolder("tavolen-copy-")), child_(Arguments(flag, folder_, arguments)) {}
  ~CopyProcess() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  CopyProcess(const CopyProcess&) = delete;
  CopyProcess& operator=(const CopyProcess&) = delete;

  bool Started() const { return child_.Started(); }

  // Result: the port the server listens on, or -1 when it did not say in time.
  int ReadPort(Clock::time_point deadline) const {
    int port = -1;
    ReadWhenWhole(folder_ / "port", deadline, [&port](const std::vector<std::uint8_t>& bytes) {
      if (bytes.size() != sizeof port) return false;
      std::memcpy(&port, bytes.data(), sizeof port);
      return true;
    });
    return port;
  }

  // Reads what the copy saw once its match is over. Result: false when its report did not come whole.
  bool ReadReport(Clock::time_point deadline, Side* side) const {
    return ReadWhenWhole(folder_ / "report", deadline, [side](const std::vector<std::uint8_t>& report) {
      if (report.size() < sizeof(SideSummary)) return false;
      std::memcpy(&side->summary, report.data(), sizeof side->summary);
      const auto count = static_cast<std::size_t>(side->summary.snapshotCount);
      if (report.size() != sizeof(SideSummary) + count * sizeof(Snapshot)) return false;
      side->snapshots.resize(count);
      std::memcpy(side->snapshots.data(), report.data() + sizeof(SideSummary), count * sizeof(Snapshot));
      return true;
    });
  }

  // Waits for the copy to end by itself. Result: its exit status, or -1 when it did not end in time.
  int WaitForExit(Clock::time_point deadline) { return child_.WaitForExit(deadline); }

 private:
  static std::vector<std::string> Arguments(const char* flag, const std::filesystem::path& folder,
                                            const std::vector<std::string>& more) {
    std::vector<std::string> arguments{flag, folder.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  std::filesystem::path folder_;
  ChildProcess child_;
};

// Result: what names a position within a match: its game and its number of discs (each move adds one).
std::pair<int, int> PositionKey(const Snapshot& snapshot) {
  return {snapshot.game, Discs(snapshot)};
}

// Both copies went through the same positions. A copy may pass over the position between its own move
// and the peer's answer when both fall into one frame, but the copy that receives a move always presents
// the position after it: between them the two copies show every position of every game.
void ExpectSameBoards(const std::vector<Snapshot>& client, const std::vector<Snapshot>& server) {
  std::map<std::pair<int, int>, Snapshot> positions;
  for (const Snapshot& snapshot : client) positions.emplace(PositionKey(snapshot), snapshot);
  for (const Snapshot& snapshot : server) {
    const auto [known, added] = positions.emplace(PositionKey(snapshot), snapshot);
    ASSERT_EQ(known->second, snapshot) << "the copies parted with disc " << known->first.second;
  }
  for (auto at = positions.begin(); at != positions.end(); ++at) {
    const auto next = std::next(at);
    if (next == positions.end() || next->first.first != at->first.first) continue;
    EXPECT_EQ(next->first.second, at->first.second + 1)
        << "neither copy showed the position after this one:" << BoardText(at->second);
  }
  ASSERT_FALSE(client.empty());
  ASSERT_FALSE(server.empty());
  EXPECT_EQ(client.back(), server.back()) << "the copies ended on different positions";
}

// Every recorded position is one or two moves after the one before it, and each game begins with one or
// two moves from the opening.
void ExpectMovesInEveryChange(const std::vector<Snapshot>& snapshots, int games) {
  int discsBefore = 4;
  int game = 0;
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    const int discs = Discs(snapshots[i]);
    if (snapshots[i].game != game) {
      game = snapshots[i].game;
      discsBefore = 4;
    }
    EXPECT_TRUE(discs == discsBefore + 1 || discs == discsBefore + 2)
        << "change " << i + 1 << " was not one move or two:" << BoardText(snapshots[i]);
    discsBefore = discs;
  }
  EXPECT_EQ(game + 1, games);
}

void ExpectWholeMatch(const SideSummary& summary, const char* role, int games) {
  EXPECT_EQ(summary.timedOut, 0) << role;
  EXPECT_LT(summary.frames, kFrameLimit) << role;
  EXPECT_EQ(summary.loopEnded, 1) << role << ": the match loop did not end after the play-again box";
  EXPECT_EQ(summary.playAgainBoxes, games) << role;
  EXPECT_GE(summary.passBoxes, 1) << role << ": the match had no pass";
  EXPECT_GT(summary.decoyFrames, 0) << role << ": no click for the remote colour was tried";
  EXPECT_EQ(summary.decoysPlaced, 0) << role << ": a click placed a disc for the remote colour";
}

// A connection made to the waiting server before the client comes, which never sends a byte: a port
// probe or banner grabber.
enum class Probe { None, SilentAndOpen, ClosedAfter200ms };

struct MatchCase {
  const char* name;
  int games;
  Probe probe = Probe::None;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
  *out << c.name;
}

class NetworkMatchLoopTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NetworkMatchLoopTest, TwoCopiesPlayWholeGamesWithPassesAndStayInStep) {
  const int games = GetParam().games;
  CopyProcess server(kServerCopyFlag, {std::to_string(games)});
  ASSERT_TRUE(server.Started());
  const int port = server.ReadPort(Clock::now() + kReportTimeLimit);
  ASSERT_GT(port, 0) << "the server did not start listening";
  PeerSocket probe;
  if (GetParam().probe != Probe::None) {
    probe = PeerSocket::Connect(port);
    ASSERT_TRUE(probe.IsOpen());
  }
  CopyProcess clientCopy(kClientCopyFlag, {std::to_string(port), std::to_string(games)});
  ASSERT_TRUE(clientCopy.Started());
  if (GetParam().probe == Probe::ClosedAfter200ms) {
    std::this_thread::sleep_for(200ms);  // the probe's own timing, not a wait for the copies
    probe = PeerSocket();
  }
  Side client;
  Side remote;
  const auto deadline = Clock::now() + kMatchTimeLimit + kReportTimeLimit;
  ASSERT_TRUE(clientCopy.ReadReport(deadline, &client)) << "the client did not report the end of its match";
  ASSERT_TRUE(server.ReadReport(deadline, &remote)) << "the server did not report the end of its match";
  for (CopyProcess* copy : {&clientCopy, &server}) {
    const int status = copy->WaitForExit(deadline);
    ASSERT_EQ(status, 0) << "copy status";
  }

  ExpectWholeMatch(client.summary, "client", games);
  ExpectWholeMatch(remote.summary, "server", games);
  EXPECT_EQ(remote.summary.connected, 1);
  EXPECT_EQ(remote.summary.laterConnections, 0) << "every game of the match goes over the first connection";
  EXPECT_GE(remote.summary.openingDecoyFrames, games) << "the server's player did not try Black's first move";
  EXPECT_EQ(remote.summary.disconnectNotice, 1) << "the server did not see the client go";
  EXPECT_EQ(client.summary.passBoxes, remote.summary.passBoxes);
  ExpectSameBoards(client.snapshots, remote.snapshots);
  ExpectMovesInEveryChange(client.snapshots, games);
  ExpectMovesInEveryChange(remote.snapshots, games);
}

INSTANTIATE_TEST_SUITE_P(Games, NetworkMatchLoopTest,
                         ::testing::Values(MatchCase{"OneGame", 1},
                                           MatchCase{"PlayAgainOnTheSameConnection", 2},
                                           MatchCase{"AfterAProbeThatHoldsOn", 1, Probe::SilentAndOpen},
                                           MatchCase{"AfterAProbeThatGoesAfter200ms", 1,
                                                     Probe::ClosedAfter200ms}),
                         [](const ::testing::TestParamInfo<MatchCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace tavolen::testing

// The test program; with --server-copy FOLDER GAMES or --client-copy FOLDER PORT GAMES one copy of a match.
int main(int argc, char** argv) {
  using namespace tavolen::testing;
  if (argc == 4 && std::strcmp(argv[1], kServerCopyFlag) == 0)
    return RunServerCopy(argv[2], std::atoi(argv[3]));
  if (argc == 5 && std::strcmp(argv[1], kClientCopyFlag) == 0)
    return RunClientCopy(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
