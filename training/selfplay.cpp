// Self-play games of the engine for the evaluation's training data. Each game opens with a random number
// of random legal moves, then the engine plays itself: a short midgame search with now and then a random
// move for variety, and from kSolveEmpties empty cells on the exact solver's best moves, so that every
// position from there on is labelled with its exact score and every earlier one with the game's result
// under perfect play of its end.
//   selfplay SEED GAMES FILE   appends the positions of GAMES games, all chosen from SEED, to FILE
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/endgame.h"
#include "engine/midgame.h"
#include "engine/random.h"
#include "training/training_data.h"

namespace tavolen::training {
namespace {

using engine::Bits;
using engine::Position;

constexpr int kSolveEmpties = 18;
constexpr int kSearchDepth = 4;
constexpr int kRandomMovePercent = 6;

// The engine's tables and the random choices of the games.
struct Players {
  explicit Players(std::uint64_t seed) : midgame(8), endgame(16), random(seed) {}
  engine::HashTable midgame;
  engine::HashTable endgame;
  engine::Random random;
  std::atomic<bool> never{false};
};

// Result: the cell of a random legal move among moves (non-empty).
int RandomMove(Bits moves, engine::Random& random) {
  for (int skip = random.Below(engine::Count(moves)); skip > 0; --skip) moves &= moves - 1;
  return engine::LowestCell(moves);
}

// Result: the midgame search's best move to kSearchDepth.
int SearchedMove(const Position& position, Bits moves, Players& players) {
  engine::MoveList list;
  engine::ListMoves(position, moves, &list);
  for (int i = 0; i < list.count; ++i) list.move[i].key = engine::MobilityKey(list.move[i]);
  engine::SortMoves(&list);
  engine::SearchControl control(players.never, engine::Clock::time_point::max(), UINT64_MAX);
  engine::MidgameSearch search(players.midgame, control);
  players.midgame.NextSearch();
  for (int depth = 1; depth <= kSearchDepth; ++depth)
    search.SearchRoot(&list, depth, -engine::kInfinity, engine::kInfinity);
  return list.move[0].cell;
}

// Plays one game and appends its labelled positions to *positions.
void PlayGame(Players& players, std::vector<LabelledPosition>* positions) {
  Position position = engine::kStartPosition;
  const int openingMoves = 6 + players.random.Below(15);
  std::vector<Position> played;  // the positions before the solve, labelled once the game ends
  std::vector<int> playedSigns;  // +1 where that position's mover is the first player, else -1
  int sign = 1;
  for (int ply = 0;; ++ply) {
    const Bits moves = engine::LegalMoves(position.mover, position.opponent);
    if (moves == 0) {
      if (engine::LegalMoves(position.opponent, position.mover) == 0) break;
      position = position.Passed();
      sign = -sign;
      continue;
    }
    int cell;
    if (position.EmptyCount() <= kSolveEmpties) {
      engine::SearchControl control(players.never, engine::Clock::time_point::max(), UINT64_MAX);
      engine::EndgameSolver solver(players.endgame, players.midgame, control);
      const engine::Solution solution = solver.SolveRoot(position, false, -1);
      positions->push_back(LabelledPosition{position, solution.score});
      cell = solution.move;
    } else {
      played.push_back(position);
      playedSigns.push_back(sign);
      const bool random = ply < openingMoves || players.random.Below(100) < kRandomMovePercent;
      cell = random ? RandomMove(moves, players.random) : SearchedMove(position, moves, players);
    }
    position = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
    sign = -sign;
  }
  const int firstPlayerResult = engine::FinalScore(position) * sign;
  for (std::size_t i = 0; i < played.size(); ++i) {
    positions->push_back(LabelledPosition{played[i], firstPlayerResult * playedSigns[i]});
  }
}

}  // namespace
}  // namespace tavolen::training

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: selfplay SEED GAMES FILE\n");
    return 2;
  }
  tavolen::training::Players players(std::strtoull(argv[1], nullptr, 10));
  const int games = std::atoi(argv[2]);
  for (int game = 0; game < games; ++game) {
    std::vector<tavolen::training::LabelledPosition> positions;
    tavolen::training::PlayGame(players, &positions);
    if (!tavolen::training::WritePositions(argv[3], positions)) {
      std::fprintf(stderr, "selfplay: cannot write %s\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
