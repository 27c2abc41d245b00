// Reversi games in the Generic Game Format, as the Othello engine GUIs send them to an engine:
// (;GM[Othello]PC[..]DT[..]PB[..]PW[..]RE[..]TI[..]TY[8]BO[8 CELLS SIDE]B[F5]W[F6/-1.00/2.5]...;)
// CELLS are the 64 cells a1..h8 row by row ('-' empty, '*' Black, 'O' White) and SIDE the side to move
// ('*' or 'O'); a move may carry its evaluation and time after slashes, a pass is PA, and every other
// tag is skipped. The text is read as untrusted: every move is replayed and checked on the board.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/bitboard.h"
#include "engine/position.h"

namespace tavolen::engine::cli {

// A board with its side to move.
struct GameState {
  Bits black = kStartPosition.mover;
  Bits white = kStartPosition.opponent;
  bool blackToMove = true;

  // Result: the position as the engine searches it, the side to move's discs first.
  Position ForMover() const { return blackToMove ? Position{black, white} : Position{white, black}; }
  bool operator==(const GameState&) const = default;
};

// Result: 1 and *state advanced when cell (row * 8 + column; -1 a pass) is legal for the side to move,
// else 0 with *state as it was and *error saying why.
int PlayMove(GameState* state, int cell, std::string* error);

// Result: 1 when neither side has a legal move, else 0.
int GameOver(const GameState& state);

// A move as the game gives it.
struct GgfMove {
  bool black = true;     // B[...] rather than W[...]
  int cell = -1;         // -1: a pass (PA)
  bool hasEval = false;  // an evaluation followed the move
  double eval = 0;       // in discs, for the side that moved
  bool hasTime = false;  // a time followed the evaluation
  double time = 0;       // seconds
};

struct GgfGame {
  GameState start;                // the board of BO and its side to move
  std::vector<GgfMove> moves;     // in the order played
  std::vector<GameState> states;  // start, then the board after each move (and after each pass taken
                                  // as implied by a move of the side not to move)
};

// Result: 1 and *game filled when text is one whole game as above (blanks around it allowed), else 0
// with *error saying what is wrong and where (*game then unspecified).
int ReadGgf(std::string_view text, GgfGame* game, std::string* error);

}  // namespace tavolen::engine::cli
