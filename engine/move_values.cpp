#include "engine/move_values.h"

#include <thread>
#include <vector>

#include "engine/endgame.h"
#include "engine/hash_table.h"
#include "engine/levels.h"
#include "engine/midgame.h"
#include "engine/move_list.h"
#include "engine/solver_team.h"
#include "engine/symmetry.h"

namespace tavolen::engine {

namespace {

// Before the exact solves, the midgame search values the moves (and orders the solver's first tries)
// up to this many moves ahead, less near the end, where the solves take little longer than it.
constexpr int kDepthBeforeSolve = 8;

// Result: the time until which the midgame search goes deeper before the solves of a position with
// empties empty cells, in a request of that much time from start: an eighth of the time (the values
// left where the solves run out of it), or with no end a second where the solves take seconds.
Clock::time_point DeepeningTarget(int empties, Clock::time_point start, Clock::duration time) {
  // Every move is exact in a few milliseconds at 14 empty cells, in about two seconds at 20.
  constexpr int kQuickSolves = 14;
  constexpr int kSlowSolves = 20;
  constexpr int kShareBeforeSolve = 8;
  if (empties <= kQuickSolves) return start;
  if (time != Clock::duration::max()) return start + time / kShareBeforeSolve;
  return empties > kSlowSolves ? start + std::chrono::seconds(1) : start;
}

// Result: the depth of the midgame search before the solves of a position with empties empty cells.
int DepthBeforeSolve(int empties) {
  // All the moves are solved in a few milliseconds from 14 empty cells on.
  constexpr int kQuickSolves = 12;
  const int depth = empties - kQuickSolves;
  return depth < 1 ? 1 : depth > kDepthBeforeSolve ? kDepthBeforeSolve : depth;
}

// Result: the most empty cells solved exactly in a request of that much time. Every move exact takes
// about 0.3 s at 18 empty cells, 2 s at 20 and 10 s at 22 on two threads (the largest several times
// that); the best move alone about a third. The analysis in the game, with no time limit, goes further.
int ExactEmptiesWithin(Clock::duration time) {
  using namespace std::chrono_literals;
  if (time >= 30s) return 24;
  if (time >= 1s) return SettingsOf(Level::Expert).exactEmpties;
  if (time >= 250ms) return 20;
  return 18;
}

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

// Result: the number of values not proved exact.
int Unproved(const MoveValues& values) {
  int count = 0;
  for (int i = 0; i < values.count; ++i) count += values.move[i].exact ? 0 : 1;
  return count;
}

// Result: whether neither side can move in position.
bool GameOver(const Position& position) {
  return LegalMoves(position.mover, position.opponent) == 0 &&
         LegalMoves(position.opponent, position.mover) == 0;
}

// The child position each valued move leads to, by cell, and the first cell among the moves whose child
// is a mirror image of it (the cell itself when none is): such moves are worth the same, and only the
// first is searched.
struct Children {
  Position of[64];
  int twin[64];
};

// Result: whether the move on cell is valued by the search of an earlier move's mirror-image child.
bool Twinned(const Children& children, int cell) {
  return children.twin[cell] != cell;
}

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

// Lists every legal move of position in values, with the child it leads to in children; a move that
// ends the game has its value at once.
void ListValues(const Position& position, MoveValues* values, Children* children) {
  for (Bits moves = LegalMoves(position.mover, position.opponent); moves != 0; moves &= moves - 1) {
    const int cell = LowestCell(moves);
    const Position child = position.Played(cell, Flips(position.mover, position.opponent, cell));
    children->of[cell] = child;
    children->twin[cell] = cell;
    const Position canonical = CanonicalPosition(child);
    for (int i = 0; i < values->count; ++i) {
      const int earlier = values->move[i].cell;
      if (CanonicalPosition(children->of[earlier]) != canonical) continue;
      children->twin[cell] = children->twin[earlier];
      break;
    }
    values->move[values->count++] = GameOver(child)
                                        ? MoveValue{cell, -FinalScore(child), position.EmptyCount(), true}
                                        : MoveValue{cell, 0, 0, false};
  }
}

// Marks the value of the move on cell and of its twins proved (exact, empties deep), reorders the values
// and reports.
void Prove(MoveValues* values, const Children& children, int cell, int value, int empties,
           const ValuesReport& report) {
  for (int i = 0; i < values->count; ++i) {
    const int other = values->move[i].cell;
    if (children.twin[other] == children.twin[cell]) values->move[i] = MoveValue{other, value, empties, true};
  }
  SortValues(values);
  values->complete = Unproved(*values) == 0;
  if (report) report(*values);
}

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
  ListValues(position, &values, &tables_->children);
  if (Unproved(values) == 0) {
    SortValues(&values);
    values.complete = true;
    if (report) report(values);
    return values;
  }
  const LevelSettings& settings = SettingsOf(Level::Expert);
  const Clock::time_point start = Clock::now();
  const Clock::duration time =
      deadline == Clock::time_point::max() ? Clock::duration::max() : deadline - start;
  const int empties = position.EmptyCount();
  const bool solving = empties <= ExactEmptiesWithin(time);
  const int most = settings.depth < empties ? settings.depth : empties;
  const int least = solving && DepthBeforeSolve(empties) < most ? DepthBeforeSolve(empties) : most;
  const Clock::time_point target = !solving ? deadline : DeepeningTarget(empties, start, time);
  Deepen(position, least, most, target, !solving, stop, deadline, &values, report);
  if (!solving) return values;
  Solve(position, time != Clock::duration::max(), stop, deadline, &values, report);
  return values;
}

void MoveValuer::Deepen(const Position& position, int least, int most, Clock::time_point target, bool last,
                        const std::atomic<bool>& stop, Clock::time_point deadline, MoveValues* values,
                        const ValuesReport& report) {
  Tables& tables = *tables_;
  tables.midgame.NextSearch();
  const Evaluator evaluate = EvaluatorOf(SettingsOf(Level::Expert).evaluation);
  SearchControl control(stop, deadline, UINT64_MAX);
  const DeepeningHelpers helpers(threads_ - 1, *values, tables.children, most, tables.midgame, stop, deadline,
                                 evaluate);
  MidgameSearch search(tables.midgame, control, evaluate, true);
  int scores[64] = {};
  for (int d = 1; d <= most; ++d) {
    for (int i = 0; i < values->count; ++i) {
      const int cell = values->move[i].cell;
      if (values->move[i].exact || Twinned(tables.children, cell)) continue;
      scores[cell] = SearchMove(search, tables.children.of[cell], d - 1, scores[cell], d > 1);
      if (control.Aborted()) return;
    }
    for (int i = 0; i < values->count; ++i) {
      if (values->move[i].exact) continue;
      values->move[i].value = DiscsOfScore(scores[tables.children.twin[values->move[i].cell]]);
      values->move[i].depth = d;
    }
    SortValues(values);
    values->complete = last && d >= position.EmptyCount();
    if (report) report(*values);
    if (d >= least && Clock::now() >= target) return;
  }
}

void MoveValuer::Solve(const Position& position, bool bestFirst, const std::atomic<bool>& stop,
                       Clock::time_point deadline, MoveValues* values, const ValuesReport& report) {
  Tables& tables = *tables_;
  SolverTeam team(tables.endgame, tables.midgame, stop, deadline, threads_,
                  EvaluatorOf(SettingsOf(Level::Expert).evaluation));
  const int empties = position.EmptyCount();
  // With a deadline (the hint), the position first: a best move proved best with its value as soon as
  // expert's own solve finds them, the other moves only proved no better. That takes longer than the
  // exact value of the move the search put first, and a fifth more work for every value in the end.
  if (bestFirst) {
    const Solution best = team.SolveRoot(position, false, values->move[0].cell);
    if (!best.exact) return;
    Prove(values, tables.children, best.move, best.score, empties, report);
  }
  // Each move, best first.
  while (Unproved(*values) > 0) {
    int next = 0;
    while (values->move[next].exact) ++next;
    const int cell = values->move[next].cell;
    const Position& child = tables.children.of[cell];
    HashEntry entry;
    const int reply = tables.midgame.Find(child, &entry) ? entry.move : -1;
    const Solution solution = team.SolveRoot(child, false, reply);
    if (!solution.exact) return;
    Prove(values, tables.children, cell, -solution.score, empties, report);
  }
}

}  // namespace tavolen::engine
