// A whole network match between two copies of the game: the client in this process, the server in a
// child process (this program started again with --server-copy), each with its own Board, both on the
// headless platform and driven frame by frame by the match loop. They talk only through the game's own
// TCP connection over loopback; the child reports its port, and what it saw once its match is over,
// through files in a folder the two share.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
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

constexpr const char* kPassText = "置ける場所がありません passします";
constexpr const char* kPlayAgainText = "もう一度プレイされますか？";
constexpr const char* kDisconnectedText = "切断しました";

// The position after one applied move, as one copy saw it.
struct Snapshot {
  std::array<std::int8_t, kCellCount> cells{};
  std::int8_t lastColumn = 0;
  std::int8_t lastRow = 0;
  bool operator==(const Snapshot&) const = default;
};

// What one copy saw during its match.
struct SideSummary {
  int frames = 0;
  int passBoxes = 0;
  int playAgainBoxes = 0;
  int decoyFrames = 0;   // frames in which the local player held a cell that only the remote colour may take
  int decoysPlaced = 0;  // such frames after which that cell held a disc
  int loopEnded = 0;     // the match loop ended by itself, after the play-again box
  int timedOut = 0;
  int connected = 0;         // server: WaitForClient accepted the client
  int disconnectNotice = 0;  // server: "切断しました" presented and a key waited for, once
  int snapshotCount = 0;
};

struct Side {
  SideSummary summary;
  std::vector<Snapshot> snapshots;
};

Snapshot TakeSnapshot() {
  Snapshot snapshot;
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
  return text + "last move " + std::to_string(snapshot.lastColumn) + "," + std::to_string(snapshot.lastRow);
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
// closes the window once the time is up, and a player who answers OK to a pass at once and No to the rest.
void StartCopy(int* timedOut) {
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
  headless::GetHooks().answer = [](const char*, const char* text, platform::Buttons) {
    // Passes are answered at once, so the side that moves twice in a row can have both moves waiting
    // at the peer's next poll.
    return std::strcmp(text, kPassText) == 0 ? platform::kIdOk : platform::kIdNo;
  };
}

// Result: how many questions with this text were asked.
int CountQuestions(const char* text) {
  int asked = 0;
  for (const headless::Question& question : headless::Questions())
    asked += std::strcmp(question.text.data(), text) == 0;
  return asked;
}

// Runs the match loop frame by frame as RunMatchLoop does, playing for localColour, and records the
// position after every frame that changed it.
void PlayMatch(CellState localColour, Side* side) {
  SideSummary& summary = side->summary;
  side->snapshots.reserve(kCellCount);
  if (platform::ProcessMessage() != 0) return;
  Snapshot previous = TakeSnapshot();
  int goesOn = 1;
  while (goesOn != 0 && summary.frames < kFrameLimit) {
    const CellPosition decoy = HoldForNextFrame(localColour);
    goesOn = RunFrame();
    ++summary.frames;
    if (decoy.column >= 0) {
      ++summary.decoyFrames;
      summary.decoysPlaced += board.At(decoy.column, decoy.row) != Empty;
    }
    const Snapshot now = TakeSnapshot();
    if (!(now == previous)) side->snapshots.push_back(now);
    previous = now;
  }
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

// Waits until the file at path exists (written whole) or the deadline passes. Result: its bytes.
std::vector<std::uint8_t> ReadWhenThere(const std::filesystem::path& path, Clock::time_point deadline) {
  while (!std::filesystem::exists(path) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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

// The server's copy, in the child: listens on a free port, tells the parent which, waits for the client,
// plays White, waits for the client to go, and reports into the folder. Result: the child's exit status.
int RunServerCopy(const std::filesystem::path& folder) {
  Side side;
  StartCopy(&side.summary.timedOut);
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
  WaitForDisconnect();
  side.summary.disconnectNotice = PresentedText(0, 16, kDisconnectedText) && headless::WaitForKeyCount() == 1;
  side.summary.snapshotCount = static_cast<int>(side.snapshots.size());
  std::vector<std::uint8_t> report;
  Append(report, &side.summary, 1);
  Append(report, side.snapshots.data(), side.snapshots.size());
  return WriteWhole(folder / "report", report) ? 0 : 4;
}

// The server's copy in a child process, with the folder it reports into.
class ServerProcess {
 public:
  ServerProcess()
      : folder_(MakeScratchFolder("tavolen-match-")), child_({kServerCopyFlag, folder_.string()}) {}
  ~ServerProcess() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Started() const { return child_.Started(); }

  // Result: the port the server listens on, or -1 when it did not say in time.
  int ReadPort(Clock::time_point deadline) const {
    const std::vector<std::uint8_t> bytes = ReadWhenThere(folder_ / "port", deadline);
    int port = -1;
    if (bytes.size() == sizeof port) std::memcpy(&port, bytes.data(), sizeof port);
    return port;
  }

  // Reads what the server saw once its match is over. Result: false when its report did not come whole.
  bool ReadReport(Clock::time_point deadline, Side* side) const {
    const std::vector<std::uint8_t> report = ReadWhenThere(folder_ / "report", deadline);
    if (report.size() < sizeof(SideSummary)) return false;
    std::memcpy(&side->summary, report.data(), sizeof side->summary);
    const auto count = static_cast<std::size_t>(side->summary.snapshotCount);
    if (report.size() != sizeof(SideSummary) + count * sizeof(Snapshot)) return false;
    side->snapshots.resize(count);
    std::memcpy(side->snapshots.data(), report.data() + sizeof(SideSummary), count * sizeof(Snapshot));
    return true;
  }

  // Waits for the server to end by itself. Result: its exit status, or -1 when it did not end in time.
  int WaitForExit(Clock::time_point deadline) { return child_.WaitForExit(deadline); }

 private:
  std::filesystem::path folder_;
  ChildProcess child_;
};

void ExpectSameBoards(const std::vector<Snapshot>& client, const std::vector<Snapshot>& server) {
  ASSERT_EQ(client.size(), server.size()) << "the copies applied different numbers of moves";
  for (std::size_t move = 0; move < client.size(); ++move) {
    ASSERT_EQ(client[move], server[move]) << "after move " << move + 1;
  }
}

void ExpectWholeMatch(const SideSummary& summary, const char* role) {
  EXPECT_EQ(summary.timedOut, 0) << role;
  EXPECT_LT(summary.frames, kFrameLimit) << role;
  EXPECT_EQ(summary.loopEnded, 1) << role << ": the match loop did not end after the play-again box";
  EXPECT_EQ(summary.playAgainBoxes, 1) << role;
  EXPECT_GE(summary.passBoxes, 1) << role << ": the match had no pass";
  EXPECT_GT(summary.decoyFrames, 0) << role << ": no click for the remote colour was tried";
  EXPECT_EQ(summary.decoysPlaced, 0) << role << ": a click placed a disc for the remote colour";
}

// The client's copy, in this process: reads the server's address from ./IP.dat, plays Black, and closes
// its connection at shutdown.
Side RunClientCopy(int port) {
  const ScratchWorkingDirectory directory;
  directory.WriteFile("IP.dat", "127.0.0.1\r\n");
  Side side;
  StartCopy(&side.summary.timedOut);
  SetMatchPort(port);
  modes.NetRole = 2;
  PlayMatch(Black, &side);
  CloseClientConnection();
  platform::ShutdownKit();
  headless::Reset();  // drops the hooks that point into this function
  return side;
}

TEST(NetworkMatchLoopTest, TwoCopiesPlayAWholeMatchWithPassesAndStayInStep) {
  ServerProcess server;
  ASSERT_TRUE(server.Started());
  const int port = server.ReadPort(Clock::now() + kReportTimeLimit);
  ASSERT_GT(port, 0) << "the server did not start listening";
  const Side client = RunClientCopy(port);
  Side remote;
  const auto deadline = Clock::now() + kReportTimeLimit;
  ASSERT_TRUE(server.ReadReport(deadline, &remote)) << "the server did not report the end of its match";
  const int status = server.WaitForExit(deadline);
  ASSERT_EQ(status, 0) << "server status";

  ExpectWholeMatch(client.summary, "client");
  ExpectWholeMatch(remote.summary, "server");
  EXPECT_EQ(remote.summary.connected, 1);
  EXPECT_EQ(remote.summary.disconnectNotice, 1) << "the server did not see the client go";
  EXPECT_EQ(client.summary.passBoxes, remote.summary.passBoxes);
  ExpectSameBoards(client.snapshots, remote.snapshots);
  ASSERT_FALSE(client.snapshots.empty());
  EXPECT_EQ(static_cast<int>(client.snapshots.size()), Discs(client.snapshots.back()) - 4)
      << "a frame changed the board other than by one move";
}

}  // namespace
}  // namespace tavolen::testing

// The test program, or with --server-copy FOLDER the server's copy of a match.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], tavolen::testing::kServerCopyFlag) == 0)
    return tavolen::testing::RunServerCopy(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
