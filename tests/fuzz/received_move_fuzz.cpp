// Fuzzes a received move applied to an arbitrary position: the payload goes through the same receive
// and validation steps as a poll (net_detail::ReceiveWaiting, then DecodeReceivedMove), and a move they
// accept is applied as the match loop applies it (ExecuteMove, then the mover's disc on the cell). The
// TCP layer is replaced here by one connection whose payload arrives in pieces between the polls; a poll
// takes at most one move message and leaves the rest waiting.
//
// Input: 64 bytes of board (each byte % 3 is a cell, column by column), one byte for TurnCounter
// (2 + that byte), then polls: a length byte (below 0xF0 the payload length itself, else a multiple of
// 256 up to 4096) followed by that many payload bytes (fewer when the input ends).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/match_state.h"
#include "platform/tcp.h"
#include "rules/board.h"

namespace tavolen::platform {
namespace {

constexpr int kFakeHandle = 7;
std::vector<std::uint8_t> held;  // payload of whole frames on the one connection
std::size_t heldFrom = 0;

}  // namespace

int GetNetWorkDataLength(int handle) {
  return handle == kFakeHandle ? static_cast<int>(held.size() - heldFrom) : -1;
}

int NetWorkRecv(int handle, void* buffer, int count) {
  if (handle != kFakeHandle || count < 0 || static_cast<std::size_t>(count) > held.size() - heldFrom)
    return -1;
  // Every caller receives into a buffer of 256 bytes.
  if (count > net_detail::kReceiveBufferSize) std::abort();
  std::memcpy(buffer, held.data() + heldFrom, static_cast<std::size_t>(count));
  heldFrom += static_cast<std::size_t>(count);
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
    net_detail::ServerState().handle = platform::kFakeHandle;
    for (int i = 0; i < kCellCount; ++i) board.cells[static_cast<unsigned>(i)] = data_[i] % 3;
    turn_ = 2 + data_[kCellCount];
    at_ = kCellCount + 1;
    for (int poll = 0; poll < 64 && at_ < size_; ++poll) Poll();
  }

 private:
  void Poll() {
    const std::uint8_t lengthByte = data_[at_++];
    std::size_t length = lengthByte < 0xF0 ? lengthByte : static_cast<std::size_t>(lengthByte - 0xEF) * 256;
    length = std::min(length, size_ - at_);
    platform::held.erase(platform::held.begin(),
                         platform::held.begin() + static_cast<std::ptrdiff_t>(platform::heldFrom));
    platform::heldFrom = 0;
    platform::held.insert(platform::held.end(), data_ + at_, data_ + at_ + length);
    at_ += length;
    const int waiting = platform::GetNetWorkDataLength(platform::kFakeHandle);
    const int taken = net_detail::ReceiveWaiting(net_detail::ServerState());
    Require(taken == std::min(waiting, kMoveMessageSize));
    Require(platform::GetNetWorkDataLength(platform::kFakeHandle) == waiting - taken);
    if (taken == 0) return;  // the poll reports nothing
    for (int i = 0; i < std::min(taken, 2); ++i) {
      firstBytes_[static_cast<unsigned>(i)] = platform::held[static_cast<unsigned>(i)];
    }
    Apply();
  }

  // Validates the move the receive buffer names and, when it is accepted, applies it.
  void Apply() {
    const int column = Digit(firstBytes_[0]);
    const int row = Digit(firstBytes_[1]);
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
  std::array<std::uint8_t, 2> firstBytes_{};  // bytes 0 and 1 of the receive buffer, as the model sees them
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < static_cast<std::size_t>(kCellCount) + 1) return 0;
  Harness(data, size).Run();
  return 0;
}
