#include "engine/move_values.h"

#include <thread>
#include <vector>

#include "engine/endgame.h"
#include "engine/hash_table.h"
#include "engine/levels.h"
#include "engine/midgame.h"
#include "engine/move_list.h"
#include "engine/solver_team.h"

namespace tavolen::engine {

namespace {

// Before the exact solves, the midgame search orders the moves this many moves ahead at most.
constexpr int kDepthBeforeSolve = 8;
// A request with at least this much time is the analysis, which may take minutes for exact values.
constexpr auto kLongRequest = std::chrono::seconds(30);
// The most empty cells solved exactly with that much time (with less, expert's own exact range).
constexpr int kLongRequestExactEmpties = 26;
// The half width, in hundredths of a disc, of the first window around a move's previous score.
constexpr int kAspiration = 200;

// Result: the disc difference a midgame search's score stands for, rounded to the nearest disc.
int DiscsOfScore(int score) {
  int discs;
  if (score >= kWinMargin) {
    discs = (score - kWinMargin) / 100;
  } else if (score <= -kWinMargin) {
    discs = (score + kWinMargin) / 100;
  } else {
    discs = (score >= 0 ? score + 50 : score - 50) / 100;
  }
  return discs > 64 ? 64 : discs < -64 ? -64 : discs;
}

// Sorts the values best first; among equal values the exact ones first (stable: values are few).
void SortValues(MoveValues* values) {
  for (int i = 1; i < values->count; ++i) {
    const MoveValue moving = values->move[i];
    int j = i;
    for (; j > 0; --j) {
      const MoveValue& before = values->move[j - 1];
      if (before.value > moving.value || (before.value == moving.value && (before.exact || !moving.exact)))
        break;
      values->move[j] = before;
    }
    values->move[j] = moving;
  }
}

// The child position each valued move leads to, by cell.
struct Children {
  Position of[64];
};

// Result: the score of child for the mover before it, searched to depth (moves after it), first in a
// window around previous (the score the last iteration found), then in the whole range if it falls out.
int SearchMove(MidgameSearch& search, const Position& child, int depth, int previous, bool known) {
  if (known) {
    const int alpha = previous - kAspiration;
    const int beta = previous + kAspiration;
    const int score = -search.Search(child, depth, -beta, -alpha);
    if (score > alpha && score < beta) return score;
  }
  return -search.Search(child, depth, -kInfinity, kInfinity);
}

// Helpers of the midgame search on threads of their own: each deepens the same moves, in an order of
// its own, a move ahead of the caller over the shared table, whose entries then spare the caller's
// searches work. Their scores are never used; they end once the caller's deepening has.
class DeepeningHelpers {
 public:
  DeepeningHelpers(int count, const MoveValues& values, const Children& children, int depth, HashTable& table,
                   const std::atomic<bool>& stop, Clock::time_point deadline, Evaluator evaluate) {
    for (int i = 0; i < count; ++i) {
      helpers_.emplace_back([=, this, &table, &stop, &children] {
        SearchControl control(stop, deadline, UINT64_MAX);
        control.Within(&done_);
        MidgameSearch search(table, control, evaluate, true);
        for (int d = 2; d <= depth && !control.Aborted(); ++d) {
          for (int m = 0; m < values.count && !control.Aborted(); ++m) {
            const int cell = values.move[(m + i + 1) % values.count].cell;
            search.Search(children.of[cell], d - 1, -kInfinity, kInfinity);
          }
        }
      });
    }
  }
  ~DeepeningHelpers() {
    done_.cancelled.store(true, std::memory_order_relaxed);
    for (std::thread& helper : helpers_) helper.join();
  }
  DeepeningHelpers(const DeepeningHelpers&) = delete;
  DeepeningHelpers& operator=(const DeepeningHelpers&) = delete;

 private:
  Cancellation done_;
  std::vector<std::thread> helpers_;
};

}  // namespace

// The tables the searches keep between calls, expert's sizes, taken when the valuer is made.
struct MoveValuer::Tables {
  Tables()
      : midgame(SettingsOf(Level::Expert).tableMegabytes),
        endgame(SettingsOf(Level::Expert).tableMegabytes) {}
  HashTable midgame;
  HashTable endgame;
  Children children;
};

MoveValuer::MoveValuer(int threads)
    : threads_(threads < 1 ? 1 : threads), tables_(std::make_unique<Tables>()) {}

MoveValuer::~MoveValuer() = default;

MoveValues MoveValuer::Value(const Position& position, const std::atomic<bool>& stop,
                             Clock::time_point deadline, const ValuesReport& report) {
  MoveValues values;
  for (Bits moves = LegalMoves(position.mover, position.opponent); moves != 0; moves &= moves - 1) {
    const int cell = LowestCell(moves);
    values.move[values.count++].cell = cell;
    tables_->children.of[cell] = position.Played(cell, Flips(position.mover, position.opponent, cell));
  }
  if (values.count == 0) {
    values.complete = true;
    if (report) report(values);
    return values;
  }
  const LevelSettings& settings = SettingsOf(Level::Expert);
  const Clock::time_point start = Clock::now();
  const bool longRequest = deadline - start >= kLongRequest;
  const int empties = position.EmptyCount();
  const bool solving = empties <= (longRequest ? kLongRequestExactEmpties : settings.exactEmpties);
  int depth = solving ? kDepthBeforeSolve : settings.depth;
  if (depth > empties) depth = empties;
  Deepen(position, depth, !solving, stop, deadline, &values, report);
  if (!solving) return values;
  Solve(empties, stop, deadline, &values, report);
  return values;
}

void MoveValuer::Deepen(const Position& position, int depth, bool last, const std::atomic<bool>& stop,
                        Clock::time_point deadline, MoveValues* values, const ValuesReport& report) {
  Tables& tables = *tables_;
  tables.midgame.NextSearch();
  const Evaluator evaluate = EvaluatorOf(SettingsOf(Level::Expert).evaluation);
  SearchControl control(stop, deadline, UINT64_MAX);
  const DeepeningHelpers helpers(threads_ - 1, *values, tables.children, depth, tables.midgame, stop,
                                 deadline, evaluate);
  MidgameSearch search(tables.midgame, control, evaluate, true);
  int scores[64] = {};
  for (int d = 1; d <= depth; ++d) {
    for (int i = 0; i < values->count; ++i) {
      const int cell = values->move[i].cell;
      scores[cell] = SearchMove(search, tables.children.of[cell], d - 1, scores[cell], d > 1);
      if (control.Aborted()) return;
    }
    for (int i = 0; i < values->count; ++i) {
      values->move[i].value = DiscsOfScore(scores[values->move[i].cell]);
      values->move[i].depth = d;
    }
    SortValues(values);
    values->complete = last && d >= position.EmptyCount();
    if (report) report(*values);
  }
}

void MoveValuer::Solve(int empties, const std::atomic<bool>& stop, Clock::time_point deadline,
                       MoveValues* values, const ValuesReport& report) {
  Tables& tables = *tables_;
  SolverTeam team(tables.endgame, tables.midgame, stop, deadline, threads_,
                  EvaluatorOf(SettingsOf(Level::Expert).evaluation));
  // Best first, so that the hint's move is proved soonest; each proved value may move the move.
  for (int solved = 0; solved < values->count; ++solved) {
    int next = 0;
    while (values->move[next].exact) ++next;
    MoveValue& move = values->move[next];
    const Solution solution = team.SolveRoot(tables.children.of[move.cell], false, -1);
    if (!solution.exact) return;
    move.value = -solution.score;
    move.depth = empties;
    move.exact = true;
    SortValues(values);
    values->complete = solved + 1 == values->count;
    if (report) report(*values);
  }
}

}  // namespace tavolen::engine
