/*
 * Plays whole games between two sides, timing each choice, and makes the sides and openings for
 * them. The position of a game lives in a Cells value passed from step to step; the rules work on
 * the one shared board, so the helpers load the cells into it before asking the rules anything and
 * copy them back after a move. That shared board makes these functions unfit for games run at the
 * same time in several threads.
 */
#include "bench/engine_match.h"

#include <atomic>
#include <chrono>
#include <memory>

#include "engine/layout.h"
#include "engine/thinker.h"
#include "rules/board.h"
#include "rules/candidates.h"
#include "rules/computer.h"

namespace tavolen::bench {

namespace {

using engine::Cells;
using engine::Move;

// The random player's stand-in clock: a new "second" for every choice.
std::int64_t counterSeconds = 0;
// The counter is not reset between games, so no two choices in a run see the same second.
std::int64_t CountingClock() {
  return ++counterSeconds;
}

// Result: the legal moves of mover on cells, in the game's scan order (columns outer).
std::vector<Move> LegalMovesOf(const Cells& cells, int mover) {
  board.cells = cells;
  std::vector<Move> moves;
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      if (board.At(column, row) == Empty && IsLegalMove(column, row, mover == Black ? 0 : 1)) {
        moves.push_back(Move{column, row});
      }
    }
  }
  return moves;
}

// Plays a legal move (or a pass) of mover on cells through the rules.
void Apply(Cells* cells, Move move, int mover) {
  // A negative column stands for a pass, which leaves the cells as they are.
  if (move.column < 0) return;
  board.cells = *cells;
  ExecuteMove(move.column, move.row, mover == Black ? 0 : 1);
  // The played cell gets its colour here, before the copy back, so the new disc reaches *cells.
  board.At(move.column, move.row) = mover;
  *cells = board.cells;
}

}  // namespace

Side LevelSide(engine::Level level, std::uint64_t seed) {
  // Both closures share one player, so nodes reports on the choice just made, and the player lives
  // as long as the side or a copy of it.
  auto player = std::make_shared<engine::Player>(level, seed, engine::GameThreads());
  auto never = std::make_shared<std::atomic<bool>>(false);
  return Side{[player, never](const Cells& cells, int mover) { return player->Choose(cells, mover, *never); },
              [player] { return player->NodesOfLastChoice(); }};
}

Side RandomSide() {
  return Side{[](const Cells& cells, int mover) {
                const std::vector<Move> moves = LegalMovesOf(cells, mover);
                if (moves.empty()) return Move{};
                ClearCandidates();
                // Candidates go in the order of moves, so the chosen index fits both lists.
                for (const Move move : moves) AppendCandidate(move.column, move.row);
                SetComputerClock(CountingClock);
                const int index = ChooseComputerMove();
                SetComputerClock(nullptr);
                return moves[static_cast<unsigned>(index)];
              },
              [] { return std::uint64_t{0}; }};
}

Cells RandomOpening(int plies, std::uint64_t seed, int* mover) {
  ResetBoard();
  Cells cells = board.cells;
  *mover = Black;
  // Seed 0 starts from 1, since a xorshift state of 0 would stay 0 for good.
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
  for (int ply = 0; ply < plies; ++ply) {
    const std::vector<Move> moves = LegalMovesOf(cells, *mover);
    if (!moves.empty()) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      Apply(&cells, moves[state % moves.size()], *mover);
    }
    *mover = OtherColour(*mover);
  }
  return cells;
}

GameRecord PlayGame(const Side& black, const Side& white, Cells cells, int mover) {
  GameRecord record;
  // Two passes in a row end the game; a move between them sets the count back to 0.
  for (int passes = 0; passes < 2; mover = OtherColour(mover)) {
    const Side& side = mover == Black ? black : white;
    const auto start = std::chrono::steady_clock::now();
    const Move move = side.choose(cells, mover);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int empties = 0;
    for (const int cell : cells) empties += cell == Empty;
    // Recorded before Apply, so empties belongs to the position chosen on; passes are left out of
    // the times.
    if (move.column >= 0) record.moves.push_back(MoveRecord{mover, seconds, side.nodes(), empties});
    passes = move.column < 0 ? passes + 1 : 0;
    Apply(&cells, move, mover);
  }
  for (const int cell : cells) {
    record.blackDiscs += cell == Black;
    record.whiteDiscs += cell == White;
  }
  return record;
}

}  // namespace tavolen::bench
