// Fuzzes a received move applied to an arbitrary position: frames go through the same receive and
// validation steps as a poll (net_detail::ReceiveFrame, then DecodeReceivedMove), and a move they accept
// is applied as the match loop applies it (ExecuteMove, then the mover's disc on the cell). The TCP layer
// is replaced here by one connection on which whole frames arrive between the polls; a poll takes
// exactly the oldest frame, at most the 256-byte receive buffer of it, and leaves later frames waiting.
//
// Input: 64 bytes of board (each byte % 3 is a cell, column by column), one byte for TurnCounter
// (2 + that byte), then records: a byte whose value % 3 is the number of polls made after the record's
// frame has arrived, a length byte (below 0xF0 the payload length itself, else a multiple of 256 up to
// 4096) and that many payload bytes (fewer when the input ends). A frame without payload arrives as
// nothing, as the layer never reports one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "net/match_state.h"
#include "platform/tcp.h"
#include "rules/board.h"

namespace tavolen::platform {
namespace {

constexpr int kFakeHandle = 7;
std::deque<std::vector<std::uint8_t>> frames;  // whole frames waiting on the one connection, oldest first

}  // namespace

int GetNetWorkFrameLength(int handle) {
  if (handle != kFakeHandle) return -1;
  return frames.empty() ? 0 : static_cast<int>(frames.front().size());
}

int NetWorkRecvFrame(int handle, void* buffer, int size) {
  if (handle != kFakeHandle || frames.empty() || size < 0) return -1;
  // Every caller receives into a buffer of 256 bytes.
  if (size > net_detail::kReceiveBufferSize) std::abort();
  const int moved = std::min(size, static_cast<int>(frames.front().size()));
  std::memcpy(buffer, frames.front().data(), static_cast<std::size_t>(moved));
  frames.pop_front();
  return moved;
}

// The watch over waiting clients is linked in with the match's state; no connection ever comes here.
int NextAcceptedNetWork() {
  return -1;
}
void CloseNetWork(int) {}
int NetWorkLost(int) {
  return 0;
}

}  // namespace tavolen::platform

namespace {

using namespace tavolen;

void Require(bool holds) {
  if (!holds) std::abort();
}

int Digit(std::uint8_t byte) {
  return byte >= '0' && byte <= '8' ? byte - '0' : 0;
}

// The position after the mover's disc at the Empty cell (column, row): every straight run of the
// opponent's discs that ends in one of the mover's discs is turned.
Board ExpectedAfterMove(const Board& before, int column, int row, CellState mover) {
  Board after = before;
  const CellState opponent = mover == Black ? White : Black;
  for (int dc = -1; dc <= 1; ++dc) {
    for (int dr = -1; dr <= 1; ++dr) {
      if (dc == 0 && dr == 0) continue;
      int c = column + dc;
      int r = row + dr;
      int run = 0;
      while (OnBoard(c, r) && before.At(c, r) == opponent) {
        c += dc;
        r += dr;
        ++run;
      }
      if (run == 0 || !OnBoard(c, r) || before.At(c, r) != mover) continue;
      for (int i = 1; i <= run; ++i) after.At(column + i * dc, row + i * dr) = mover;
    }
  }
  after.At(column, row) = mover;
  return after;
}

class Harness {
 public:
  Harness(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void Run() {
    ResetNetworkMatch();
    platform::frames.clear();
    net_detail::ServerState().handle = platform::kFakeHandle;
    for (int i = 0; i < kCellCount; ++i) board.cells[static_cast<unsigned>(i)] = data_[i] % 3;
    turn_ = 2 + data_[kCellCount];
    at_ = kCellCount + 1;
    for (int record = 0; record < 64 && at_ + 1 < size_; ++record) {
      const int polls = data_[at_++] % 3;
      Arrive();
      for (int poll = 0; poll < polls; ++poll) Poll();
    }
  }

 private:
  // One frame arrives whole.
  void Arrive() {
    const std::uint8_t lengthByte = data_[at_++];
    std::size_t length = lengthByte < 0xF0 ? lengthByte : static_cast<std::size_t>(lengthByte - 0xEF) * 256;
    length = std::min(length, size_ - at_);
    if (length > 0) platform::frames.emplace_back(data_ + at_, data_ + at_ + length);
    at_ += length;
  }

  void Poll() {
    const std::size_t waitingFrames = platform::frames.size();
    const std::vector<std::uint8_t> oldest =
        waitingFrames > 0 ? platform::frames.front() : std::vector<std::uint8_t>{};
    const int taken = net_detail::ReceiveFrame(net_detail::ServerState());
    Require(taken == std::min(static_cast<int>(oldest.size()), net_detail::kReceiveBufferSize));
    Require(platform::frames.size() == (waitingFrames > 0 ? waitingFrames - 1 : 0));
    if (taken == 0) return;  // the poll reports nothing
    // The frame's first bytes overwrite the start of the buffer; the bytes after them stay as they were.
    std::copy_n(oldest.begin(), taken, expectedBuffer_.begin());
    Require(net_detail::ServerState().receiveBuffer == expectedBuffer_);
    Apply();
  }

  // Validates the move the receive buffer names and, when it is accepted, applies it.
  void Apply() {
    const int column = Digit(expectedBuffer_[0]);
    const int row = Digit(expectedBuffer_[1]);
    const bool acceptable = OnBoard(column, row) && board.At(column, row) == Empty;
    const Board before = board;
    RemoteMove move{-1, -1};
    const int accepted = net_detail::DecodeReceivedMove(net_detail::ServerState(), &move);
    Require(accepted == (acceptable ? 1 : 0));
    if (accepted == 0) {
      Require(move.column == -1 && move.row == -1);
      Require(board.cells == before.cells);
      return;
    }
    Require(move.column == column && move.row == row);
    ExecuteMove(move.column, move.row, turn_);
    board.At(move.column, move.row) = ColourOfTurn(turn_);
    const Board expected = ExpectedAfterMove(before, column, row, ColourOfTurn(turn_));
    ++turn_;
    for (const CellState cell : board.cells) Require(cell == Empty || cell == Black || cell == White);
    Require(board.cells == expected.cells);
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  int turn_ = 2;
  // The receive buffer as the model sees it: zero at start, then each taken frame over its start.
  std::array<std::uint8_t, net_detail::kReceiveBufferSize> expectedBuffer_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < static_cast<std::size_t>(kCellCount) + 1) return 0;
  Harness(data, size).Run();
  return 0;
}
