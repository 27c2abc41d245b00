#include "app/engine_opponent.h"

#include <chrono>
#include <memory>
#include <utility>

#include "platform/kit.h"

namespace tavolen {
namespace {

// The question the engine was asked last: the position and the colour to move.
struct Question {
  bool asked = false;
  engine::Cells cells{};
  CellState colour = Empty;

  bool Is(const Board& position, CellState mover) const {
    return asked && colour == mover && cells == position.cells;
  }
};

std::unique_ptr<engine::Thinker> thinker;
engine::Level thinkerLevel = engine::Level::Easy;
Question question;
engine::Chooser standIn;

// Result: a seed for the level's deliberate mistakes, from the clock, so that games differ.
std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

void StartEngineOpponent(engine::Level level) {
  if (thinker) return;
  question = Question{};
  thinkerLevel = level;
  // The search's answer wakes a sleeping pump, so its move is shown in the next frame.
  if (standIn) {
    thinker = std::make_unique<engine::Thinker>(standIn, platform::WakePump);
  } else {
    thinker = std::make_unique<engine::Thinker>(level, ClockSeed(), platform::WakePump);
  }
}

long long StopEngineOpponent() {
  if (!thinker) return 0;
  const auto start = std::chrono::steady_clock::now();
  thinker.reset();  // stops the search and joins the thread
  const auto took = std::chrono::steady_clock::now() - start;
  question = Question{};
  return std::chrono::duration_cast<std::chrono::microseconds>(took).count();
}

int EngineOpponentActive() { return thinker ? 1 : 0; }

int EngineOpponentLevel(engine::Level* level) {
  if (!thinker) return 0;
  *level = thinkerLevel;
  return 1;
}

void CancelEngine() {
  if (!thinker) return;
  thinker->Cancel();
  question = Question{};
}

void AskEngine(CellState colour) {
  if (!thinker || question.Is(board, colour)) return;
  question = Question{true, board.cells, colour};
  thinker->Think(question.cells, colour);
}

int TakeEngineMove(CellState colour, int* column, int* row) {
  engine::Move move;
  if (!thinker || thinker->TakeMove(&move) == 0) return 0;
  const bool fits = question.Is(board, colour);
  question = Question{};  // answered: the same position, met again, is asked again
  if (!fits) return 0;    // a move for another position is thrown away
  *column = move.column;
  *row = move.row;
  return 1;
}

void SetEngineStandIn(engine::Chooser chooser) { standIn = std::move(chooser); }

}  // namespace tavolen
