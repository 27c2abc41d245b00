// The moves of the game under way, each with the position before it, so that moves can be taken back
// and played again. A pass is no entry of its own: the position before the next move holds it in its
// TurnCounter, so a pass is taken back together with the move before it. Fixed room, no allocation.
#pragma once

#include <array>

#include "app/game_state.h"
#include "rules/board.h"

namespace tavolen {

// The position as the match loop holds it: the board, whose turn it is and the last-move marker.
struct Situation {
  Board board;
  int turnCounter = 2;
  CellPosition lastMove;
};

struct PlayedMove {
  Situation before;  // the position the move was played on (its mover: ColourOfTurn(turnCounter))
  CellPosition cell;
};

class MoveHistory {
 public:
  static constexpr int kCapacity = kCellCount;  // a game has at most 60 moves

  // Forgets every move: a new game from the start position.
  void Clear();
  // Adds a move played on the position before; the moves taken back and not played again are forgotten.
  void Add(const Situation& before, CellPosition cell);

  // Result: the moves played to reach the position now (taken-back ones excluded).
  int Played() const { return played_; }
  // Result: the moves taken back that can be played again.
  int Redoable() const { return count_ - played_; }
  const PlayedMove& Move(int index) const { return moves_[static_cast<unsigned>(index)]; }

  // Takes back the latest move. Result: the position before it; Played() must be above 0.
  const Situation& TakeBack();
  // Plays the next taken-back move again. Result: the move; Redoable() must be above 0.
  const PlayedMove& PlayAgain();

 private:
  std::array<PlayedMove, kCapacity> moves_{};
  int count_ = 0;   // moves kept, the taken-back ones included
  int played_ = 0;  // moves leading to the position now
};

// Result: the position after move was played: its discs turned and placed, the turn passed on.
Situation After(const PlayedMove& move);

}  // namespace tavolen
