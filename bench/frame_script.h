// The scripted player of the frame benchmarks: it opens the board screen on the headless platform,
// answers every question so that games follow one another, and sets the mouse for each frame.
#pragma once

#include "bench/positions.h"

namespace tavolen::bench {

struct QuestionTally {
  int playAgain = 0;
  int pass = 0;
  int other = 0;
};

// Opens the headless kit, loads the pictures and resets the board, as start-up does before the menus;
// the mode flags are those of "HUMAN VS HUMAN".
void OpenBoardScreen();

// Answers the play-again box Yes and the pass box OK from now on, counting both in tally; any other
// question is answered No.
void AnswerQuestionsToPlayOn(QuestionTally* tally);

// Holds the left button at a random point of a random cell where the side to move may play; lets go
// when there is none.
void HoldRandomLegalCell(Random& random);

// Holds the left button at a random point right of the board: no move, but the readout follows.
void HoldBesideBoard(Random& random);

// Lets go of the left button.
void ReleaseMouse();

// The input of one frame of a player who nearly always moves: in 1 frame of 8 the button is up, in 1
// of 8 it is held beside the board, otherwise it holds a legal cell.
void ScriptBusyFrame(Random& random);

}  // namespace tavolen::bench
