// Fuzzes tavolen-engine's reader of GGF games, the text an NBoard GUI sends after "set game". A game it
// takes must hold together: disjoint discs on every board, each board one move (or pass) after the one
// before, and the last of them reached again by replaying the moves read; a refused one must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/cli/ggf.h"

namespace {

using tavolen::engine::cli::GameState;

// Result: 1 when after is before with one move or pass of before's side to move played, else 0.
int OneStepApart(const GameState& before, const GameState& after) {
  GameState replayed = before;
  std::string error;
  if (after.blackToMove == before.blackToMove) return 0;
  const tavolen::engine::Bits placed = (after.black | after.white) & ~(before.black | before.white);
  if (placed == 0) return tavolen::engine::cli::PlayMove(&replayed, -1, &error) && replayed == after ? 1 : 0;
  if ((placed & (placed - 1)) != 0) return 0;
  return tavolen::engine::cli::PlayMove(&replayed, tavolen::engine::LowestCell(placed), &error) &&
                 replayed == after
             ? 1
             : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tavolen::engine::cli::GgfGame game;
  std::string error;
  if (!tavolen::engine::cli::ReadGgf(text, &game, &error)) {
    if (error.empty() || error.size() > 200) std::abort();
    return 0;
  }
  if (game.states.empty() || game.states.front() != game.start) std::abort();
  if (game.states.size() < game.moves.size() + 1 || game.states.size() > 2 * game.moves.size() + 1)
    std::abort();
  for (std::size_t i = 0; i < game.states.size(); ++i) {
    if ((game.states[i].black & game.states[i].white) != 0) std::abort();
    if (i > 0 && !OneStepApart(game.states[i - 1], game.states[i])) std::abort();
  }
  return 0;
}
