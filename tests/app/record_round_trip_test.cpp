// The game's record read back by tavolen-engine's reader: random games played by the rules to their end
// (passes and all) and cut short on the way, each saved as the game saves it, give back the same moves by
// the same sides and the same final position; a record saved before the first move holds no moves.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "app/game_record.h"
#include "app/move_history.h"
#include "engine/cli/game_record.h"
#include "engine/layout.h"
#include "rules/board.h"

namespace tavolen::testing {
namespace {

// Result: the history of a random game from the start, played by the rules for at most `moves` moves
// (or to its end); *end is the position after it.
MoveHistory RandomGame(std::uint64_t seed, int moves, Situation* end) {
  std::mt19937_64 random(seed);
  MoveHistory history;
  ResetBoard();
  Situation now;
  now.board = board;
  for (int played = 0; played < moves; ++played) {
    int legal[kCellCount];
    int count = 0;
    for (int pass = 0; pass < 2 && count == 0; ++pass) {
      for (int cell = 0; cell < kCellCount; ++cell) {
        const int column = cell / kBoardSide;
        const int row = cell % kBoardSide;
        if (board.At(column, row) == Empty && IsLegalMove(column, row, now.turnCounter) != 0)
          legal[count++] = cell;
      }
      if (count == 0) ++now.turnCounter;  // a pass
    }
    if (count == 0) break;  // neither side can move
    const int cell = legal[random() % static_cast<unsigned>(count)];
    history.Add(now, CellPosition{cell / kBoardSide, cell % kBoardSide});
    now = After(history.Move(history.Played() - 1));
    board = now.board;
  }
  *end = now;
  return history;
}

engine::cli::RecordReading SavedAndRead(const MoveHistory& history) {
  RecordFacts facts;
  facts.mode = "HUMAN VS HUMAN";
  facts.black = facts.white = "person";
  char text[1024];
  WriteRecord(facts, history, text, sizeof text);
  std::istringstream in(text);
  return engine::cli::ReadGameRecord(in);
}

class RecordRoundTripTest : public ::testing::TestWithParam<int> {};

TEST_P(RecordRoundTripTest, TheReaderGivesBackTheGame) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    Situation end;
    const MoveHistory history = RandomGame(seed, GetParam(), &end);
    const engine::cli::RecordReading reading = SavedAndRead(history);
    ASSERT_EQ(reading.error, "") << "seed " << seed;
    const engine::cli::GameRecord& record = reading.record;
    ASSERT_EQ(record.count, history.Played()) << "seed " << seed;
    for (int i = 0; i < record.count; ++i) {
      const PlayedMove& move = history.Move(i);
      EXPECT_EQ(record.move[i].cell, move.cell.row * 8 + move.cell.column) << "seed " << seed << " move " << i;
      EXPECT_EQ(record.move[i].colour, ColourOfTurn(move.before.turnCounter)) << "seed " << seed;
    }
    EXPECT_EQ(engine::CellsFromPosition(record.end, record.endColour), end.board.cells) << "seed " << seed;
  }
}

// Moves at most: none (saved before the first move), a few, and whole games.
INSTANTIATE_TEST_SUITE_P(Moves, RecordRoundTripTest, ::testing::Values(0, 7, 60));

}  // namespace
}  // namespace tavolen::testing
