// Self-play games of the engine for the evaluation's training data. Each game opens with a random number
// of random legal moves, then the engine plays itself: a short midgame search with now and then a random
// move for variety, and from kSolvedEmpties empty cells on the exact solver's best moves, so that every
// position from there on is labelled with its exact score and every earlier one with the game's result
// under perfect play of its end. The midgame searches use the hand-set evaluation, or the weights of
// WEIGHTS (a weights file of the trainer's) when given. The games are played in blocks of kBlockGames,
// each from fresh tables and a random state of its own chosen from SEED and its number, on THREADS
// threads (1 unless told), and written in their order: the file is the same for any number of threads.
//   selfplay SEED GAMES FILE [THREADS [WEIGHTS]]   appends the positions of GAMES games to FILE
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/endgame.h"
#include "engine/learned_evaluation.h"
#include "engine/midgame.h"
#include "engine/random.h"
#include "engine/weights_format.h"
#include "training/training_data.h"

namespace tavolen::training {
namespace {

using engine::Bits;
using engine::Position;

constexpr int kSearchDepth = 4;
constexpr int kRandomMovePercent = 6;
constexpr int kBlockGames = 50;

// The weights file of WEIGHTS, when given, and the evaluation the games' searches use.
std::vector<unsigned char> fileWeights;
engine::Evaluator evaluator = &engine::Evaluate;

int EvaluateWithFile(const Position& position) {
  return engine::EvaluateWith(position, fileWeights.data() + engine::weights::kHeaderBytes);
}

// The engine's tables and the random choices of the games.
struct Players {
  explicit Players(std::uint64_t seed) : midgame(8), endgame(16), random(seed) {}
  engine::HashTable midgame;
  engine::HashTable endgame;
  engine::Random random;
  std::atomic<bool> never{false};
};

// Result: the random state's seed of block number block of the games chosen from seed.
std::uint64_t BlockSeed(std::uint64_t seed, int block) {
  return seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(block) * 0xD1B54A32D192ED03ULL + 1;
}

// Result: the midgame search's best move to kSearchDepth.
int SearchedMove(const Position& position, Bits moves, Players& players) {
  engine::MoveList list;
  engine::ListMoves(position, moves, &list);
  for (int i = 0; i < list.count; ++i) list.move[i].key = engine::MobilityKey(list.move[i]);
  engine::SortMoves(&list);
  engine::SearchControl control(players.never, engine::Clock::time_point::max(), UINT64_MAX);
  engine::MidgameSearch search(players.midgame, control, evaluator);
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
    if (position.EmptyCount() <= kSolvedEmpties) {
      engine::SearchControl control(players.never, engine::Clock::time_point::max(), UINT64_MAX);
      engine::EndgameSolver solver(players.endgame, players.midgame, control);
      const engine::Solution solution = solver.SolveRoot(position, false, -1);
      positions->push_back(LabelledPosition{position, solution.score});
      cell = solution.move;
    } else {
      played.push_back(position);
      playedSigns.push_back(sign);
      const bool random = ply < openingMoves || players.random.Below(100) < kRandomMovePercent;
      cell = random ? engine::RandomCellOf(moves, players.random) : SearchedMove(position, moves, players);
    }
    position = position.Played(cell, engine::Flips(position.mover, position.opponent, cell));
    sign = -sign;
  }
  const int firstPlayerResult = engine::FinalScore(position) * sign;
  for (std::size_t i = 0; i < played.size(); ++i) {
    positions->push_back(LabelledPosition{played[i], firstPlayerResult * playedSigns[i]});
  }
}

// Result: the positions of the block's count games, in their order.
std::vector<LabelledPosition> PlayBlock(std::uint64_t seed, int block, int count) {
  Players players(BlockSeed(seed, block));
  std::vector<LabelledPosition> positions;
  for (int game = 0; game < count; ++game) PlayGame(players, &positions);
  return positions;
}

// Result: 0 when every game was played and written, else 1.
int PlayAll(std::uint64_t seed, int games, const std::string& path, int threads) {
  const int blocks = (games + kBlockGames - 1) / kBlockGames;
  const int round = threads * 4;
  for (int first = 0; first < blocks; first += round) {
    const int last = first + round < blocks ? first + round : blocks;
    std::vector<std::vector<LabelledPosition>> played(static_cast<std::size_t>(last - first));
    std::atomic<int> next{first};
    const auto work = [&] {
      for (int block = next++; block < last; block = next++) {
        const int count = block == blocks - 1 ? games - block * kBlockGames : kBlockGames;
        played[static_cast<std::size_t>(block - first)] = PlayBlock(seed, block, count);
      }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    for (const std::vector<LabelledPosition>& positions : played) {
      if (!WritePositions(path, positions)) return 1;
    }
    std::fprintf(stderr, "selfplay: %d of %d games\r",
                 last * kBlockGames < games ? last * kBlockGames : games, games);
  }
  std::fprintf(stderr, "\n");
  return 0;
}

}  // namespace
}  // namespace tavolen::training

int main(int argc, char** argv) {
  using namespace tavolen;
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: selfplay SEED GAMES FILE [THREADS [WEIGHTS]]\n");
    return 2;
  }
  const int threads = argc > 4 ? std::atoi(argv[4]) : 1;
  if (argc > 5) {
    std::ifstream file(argv[5], std::ios::binary);
    training::fileWeights.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (engine::weights::CheckFile(training::fileWeights.data(), training::fileWeights.size()) !=
        engine::weights::FileCheck::Good) {
      std::fprintf(stderr, "selfplay: %s is no weights file of this format\n", argv[5]);
      return 1;
    }
    training::evaluator = &training::EvaluateWithFile;
  }
  if (training::PlayAll(std::strtoull(argv[1], nullptr, 10), std::atoi(argv[2]), argv[3],
                        threads < 1 ? 1 : threads) != 0) {
    std::fprintf(stderr, "selfplay: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
