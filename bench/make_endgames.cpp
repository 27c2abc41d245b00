// Makes the endgame set of the benchmarks from the engine's own games: positions at 20 to 24 empty
// cells met in games of the hard level against itself from openings of random moves, each with its
// exact result from the engine's solver, the moves that reach it, and the score checked by a second, plain
// solver (bench/plain_solver.cpp) that shares no code with the engine, searching a window of one score
// around it; a position on which the two disagree is left out and reported. Prints the lines of
// bench/data/endgames.txt.
//   make_endgames [PER_COUNT]   positions for each number of empty cells (default 2)
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/engine_match.h"
#include "bench/plain_solver.h"
#include "engine/cli/board_text.h"
#include "engine/endgame.h"
#include "engine/layout.h"

namespace tavolen::bench {
namespace {

using engine::Position;

// Result: the exact solution of position by the engine's solver, from a fresh table.
engine::Solution EngineSolve(const Position& position) {
  engine::HashTable table(16);
  engine::HashTable orderingTable(8);
  const std::atomic<bool> never{false};
  engine::SearchControl control(never, engine::Clock::time_point::max(), UINT64_MAX);
  engine::EndgameSolver solver(table, orderingTable, control);
  return solver.SolveRoot(position, false, -1);
}

// Result: the line of the set for position: its cells, the side to move, its name, score and best moves.
std::string SetLine(const Position& position, bool blackToMove, const std::string& name, int score,
                    const std::string& moves) {
  const engine::Bits black = blackToMove ? position.mover : position.opponent;
  const engine::Bits white = blackToMove ? position.opponent : position.mover;
  std::string line;
  for (int cell = 0; cell < 64; ++cell) line += (black >> cell & 1) ? 'X' : (white >> cell & 1) ? 'O' : '-';
  char rest[64];
  std::snprintf(rest, sizeof rest, " %c %s %+d ", blackToMove ? 'X' : 'O', name.c_str(), score);
  return line + rest + moves;
}

// Result: every move of position that reaches score, comma-separated.
std::string BestMoves(const Position& position, int score) {
  std::string moves;
  for (engine::Bits left = engine::LegalMoves(position.mover, position.opponent); left != 0;
       left &= left - 1) {
    const int cell = engine::LowestCell(left);
    const Position child = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
    if (-EngineSolve(child).score != score) continue;
    if (!moves.empty()) moves += ',';
    moves += engine::cli::CellName(cell);
  }
  return moves;
}

// Plays one game of hard against itself and returns the position with `empties` empty cells, if the side
// to move then has a move. Result: 1 when found.
int PositionOfGame(std::uint64_t seed, int empties, Position* found, bool* blackToMove) {
  int mover = 0;
  engine::Cells cells = RandomOpening(6, seed, &mover);
  const Side hard = LevelSide(engine::Level::Hard, seed);
  for (int passes = 0; passes < 2; mover = mover == 1 ? 2 : 1) {
    const Position position = engine::PositionFromCells(cells, mover);
    if (position.EmptyCount() == empties && engine::LegalMoves(position.mover, position.opponent) != 0) {
      *found = position;
      *blackToMove = mover == 1;
      return 1;
    }
    const engine::Move move = hard.choose(cells, mover);
    passes = move.column < 0 ? passes + 1 : 0;
    if (move.column < 0) continue;
    const int cell = engine::CellFromMove(move);
    *found = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
    cells = engine::CellsFromPosition(found->Passed(), mover);
  }
  return 0;
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  using namespace tavolen::bench;
  const int perCount = argc > 1 ? std::atoi(argv[1]) : 2;
  std::uint64_t seed = 1;
  for (int empties = 20; empties <= 24; ++empties) {
    for (int made = 0; made < perCount; ++seed) {
      tavolen::engine::Position position;
      bool blackToMove = true;
      if (!PositionOfGame(seed, empties, &position, &blackToMove)) continue;
      const tavolen::engine::Solution solution = EngineSolve(position);
      // The plain solver answers exactly the score when, and only when, the score is right.
      const int plain = PlainSolve(position.mover, position.opponent, solution.score - 1, solution.score + 1);
      const std::string name =
          "game-" + std::to_string(empties) + std::string(1, static_cast<char>('a' + made));
      if (plain != solution.score) {
        std::fprintf(stderr, "%s: the solvers disagree (%+d and %+d); left out\n", name.c_str(),
                     solution.score, plain);
        continue;
      }
      std::printf(
          "%s\n",
          SetLine(position, blackToMove, name, solution.score, BestMoves(position, solution.score)).c_str());
      std::fflush(stdout);
      ++made;
    }
  }
  return 0;
}
