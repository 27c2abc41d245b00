// The levels against each other: for each pair, GAMES games (100 by default) of the higher level against
// the one below it, from openings of four random moves, each opening played twice with the colours
// swapped. Prints the wins, losses and draws of the higher level, and the time its moves took.
//   engine_selfplay [GAMES] [PAIR...]   PAIR: easy-random, medium-easy, hard-medium, expert-hard (all by
//                                       default)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/engine_match.h"
#include "bench/figures.h"

namespace tavolen::bench {
namespace {

struct Pair {
  const char* name;
  engine::Level higher;
  bool lowerIsRandom;
  engine::Level lower;
};

constexpr Pair kPairs[] = {
    {"easy-random", engine::Level::Easy, true, engine::Level::Easy},
    {"medium-easy", engine::Level::Medium, false, engine::Level::Easy},
    {"hard-medium", engine::Level::Hard, false, engine::Level::Medium},
    {"expert-hard", engine::Level::Expert, false, engine::Level::Hard},
};

// Plays the games of one pair and prints its row and figure.
void PlayPair(const Pair& pair, int games) {
  int wins = 0, losses = 0, draws = 0;
  std::vector<double> seconds;  // of the higher level's moves
  for (int game = 0; game < games; ++game) {
    const auto seed = static_cast<std::uint64_t>(game / 2 + 1);
    const Side higher = LevelSide(pair.higher, seed * 2);
    const Side lower = pair.lowerIsRandom ? RandomSide() : LevelSide(pair.lower, seed * 2 + 1);
    const bool higherBlack = game % 2 == 0;
    int mover = 0;
    const engine::Cells opening = RandomOpening(4, seed, &mover);
    const GameRecord record =
        higherBlack ? PlayGame(higher, lower, opening, mover) : PlayGame(lower, higher, opening, mover);
    const int difference = (record.blackDiscs - record.whiteDiscs) * (higherBlack ? 1 : -1);
    wins += difference > 0;
    losses += difference < 0;
    draws += difference == 0;
    for (const MoveRecord& move : record.moves) {
      if ((move.colour == 1) == higherBlack) seconds.push_back(move.seconds);
    }
  }
  std::printf("%-12s  won %3d  lost %3d  drawn %3d  of %d\n", pair.name, wins, losses, draws, games);
  const std::string name = std::string("self-play: ") + pair.name + ", games won by the higher level";
  const bool holds = wins * 100 >= 70 * games;
  PrintFigure(name.c_str(), ">= 70%", MetIf(holds), "%d of %d (%d lost, %d drawn)", wins, games, losses,
              draws);
  std::printf("              the higher level's %zu moves: mean %.1f ms, median %.1f ms, slowest %.1f ms\n",
              seconds.size(), 1000 * Mean(seconds), 1000 * Median(seconds), 1000 * Largest(seconds));
}

}  // namespace
}  // namespace tavolen::bench

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 100;
  std::vector<std::string> wanted(argv + (argc > 1 ? 2 : 1), argv + argc);
  std::printf("pair          (wins, losses and draws of the higher level; openings of 4 random moves)\n");
  for (const tavolen::bench::Pair& pair : tavolen::bench::kPairs) {
    bool chosen = wanted.empty();
    for (const std::string& name : wanted) chosen = chosen || name == pair.name;
    if (chosen) tavolen::bench::PlayPair(pair, games);
  }
  return 0;
}
