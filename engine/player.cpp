#include "engine/player.h"

#include <thread>
#include <vector>

#include "engine/endgame.h"
#include "engine/layout.h"
#include "engine/levels.h"
#include "engine/midgame.h"
#include "engine/random.h"
#include "engine/solver_team.h"

namespace tavolen::engine {

// The player's memory, all of it taken when the player is made.
struct Player::Tables {
  explicit Tables(Level level, std::uint64_t seed)
      : midgame(SettingsOf(level).tableMegabytes), endgame(SettingsOf(level).tableMegabytes), random(seed) {}
  HashTable midgame;
  HashTable endgame;
  Random random;
  std::uint64_t nodes = 0;
};

namespace {

constexpr const char* kLevelNames[] = {"easy", "medium", "hard", "expert"};

// How a level's midgame search scores positions and whether it is selective.
struct SearchStyle {
  Evaluator evaluate;
  bool selective;
};

// Deepens the midgame search one move at a time from depth first up to depth, while time is left before
// target; the list ends ordered best-first by the deepest search that finished.
void Deepen(const Position& position, MoveList* list, int first, int depth, Clock::time_point target,
            HashTable& table, SearchControl& control, SearchStyle style) {
  MidgameSearch search(table, control, style.evaluate, style.selective);
  const int empties = position.EmptyCount();
  for (int d = first; d <= depth; ++d) {
    search.SearchRoot(list, d, -kInfinity, kInfinity);
    if (control.Aborted() || d >= empties || Clock::now() >= target) return;
  }
}

// Helpers of the midgame search on threads of their own while the caller's deepens: each deepens the same
// root a move ahead of it over the shared table, whose entries then spare the caller's search work. Their
// scores are never used; they end once the caller's search has (or the stop or the time limit comes).
class DeepeningHelpers {
 public:
  // nodes: where the helpers' node counts are added when they end.
  DeepeningHelpers(int count, const Position& position, const MoveList& list, int depth, HashTable& table,
                   const std::atomic<bool>& stop, Clock::time_point deadline, SearchStyle style,
                   std::uint64_t* nodes)
      : counts_(static_cast<std::size_t>(count)), nodes_(nodes) {
    for (int i = 0; i < count; ++i) {
      helpers_.emplace_back([=, this, &table, &stop] {
        SearchControl control(stop, deadline, UINT64_MAX);
        control.Within(&done_);
        MoveList own = list;
        Deepen(position, &own, 2, depth, Clock::time_point::max(), table, control, style);
        counts_[static_cast<std::size_t>(i)] = control.Nodes();
      });
    }
  }
  ~DeepeningHelpers() {
    done_.cancelled.store(true, std::memory_order_relaxed);
    for (std::thread& helper : helpers_) helper.join();
    for (const std::uint64_t count : counts_) *nodes_ += count;
  }
  DeepeningHelpers(const DeepeningHelpers&) = delete;
  DeepeningHelpers& operator=(const DeepeningHelpers&) = delete;

 private:
  Cancellation done_;
  std::vector<std::uint64_t> counts_;
  std::uint64_t* nodes_;
  std::vector<std::thread> helpers_;
};

// Result: the cell of the move whose shallow search score plus a random spread is highest (easy).
int NoisyChoice(MoveList* list, int depth, int noise, Random& random, HashTable& table,
                SearchControl& control, Evaluator evaluate) {
  MidgameSearch search(table, control, evaluate);
  int best = list->move[0].cell;
  int bestScore = -kInfinity * 2;
  for (int i = 0; i < list->count; ++i) {
    const int score = -search.Search(list->move[i].child, depth - 1, -kInfinity, kInfinity) +
                      random.Below(2 * noise + 1) - noise;
    if (control.Aborted()) return best;
    if (score > bestScore) {
      bestScore = score;
      best = list->move[i].cell;
    }
  }
  return best;
}

// Result: the cell to play after a solve: its move when the solve finished or proved a win, else the
// midgame search's move (guess), which an unfinished solve of a lost or drawn position has not beaten.
int BestTry(const Solution& solution, int guess) {
  if (solution.move < 0 || (!solution.exact && solution.score <= 0)) return guess;
  return solution.move;
}

// Copies the node count of the choice's searches out when it ends, whichever way it returns.
struct NodeRecorder {
  const SearchControl& control;
  const std::uint64_t& otherNodes;  // the helpers' and the solver's
  std::uint64_t& nodes;
  ~NodeRecorder() { nodes = control.Nodes() + otherNodes; }
};

}  // namespace

int LevelFromName(std::string_view name, Level* level) {
  for (int i = 0; i < 4; ++i) {
    if (name == kLevelNames[i]) {
      *level = static_cast<Level>(i);
      return 1;
    }
  }
  return 0;
}

const char* NameOfLevel(Level level) {
  return kLevelNames[static_cast<int>(level)];
}

Player::Player(Level level, std::uint64_t seed, int threads)
    : Player(level, seed, SettingsOf(level).evaluation, threads) {}

Player::Player(Level level, std::uint64_t seed, Evaluation evaluation, int threads)
    : level_(level),
      seed_(seed),
      threads_(level == Level::Expert && threads > 1 ? threads : 1),
      evaluation_(evaluation),
      tables_(std::make_unique<Tables>(level, seed)) {}

Player::~Player() = default;

std::uint64_t Player::NodesOfLastChoice() const {
  return tables_->nodes;
}

Move Player::Choose(const Cells& cells, int mover, const std::atomic<bool>& stop) {
  tables_->nodes = 0;
  const Position position = PositionFromCells(cells, mover);
  const Bits moves = LegalMoves(position.mover, position.opponent);
  if (moves == 0) return Move{};
  MoveList list;
  ListMoves(position, moves, &list);
  for (int i = 0; i < list.count; ++i) list.move[i].key = MobilityKey(list.move[i]);
  SortMoves(&list);
  if (list.count == 1) return MoveFromCell(list.move[0].cell);

  const LevelSettings& settings = SettingsOf(level_);
  const Clock::time_point start = Clock::now();
  SearchControl control(stop, start + settings.limit, UINT64_MAX);
  std::uint64_t otherNodes = 0;
  const NodeRecorder recorder{control, otherNodes, tables_->nodes};
  if (control.CheckNow()) return MoveFromCell(list.move[0].cell);
  Tables& tables = *tables_;
  const int empties = position.EmptyCount();
  if (settings.mistakePercent > 0 && empties > settings.exactEmpties) {
    if (tables.random.Below(100) < settings.mistakePercent) {
      return MoveFromCell(list.move[tables.random.Below(list.count)].cell);
    }
    return MoveFromCell(NoisyChoice(&list, settings.depth, settings.noise, tables.random, tables.midgame,
                                    control, EvaluatorOf(evaluation_)));
  }
  const bool solving = empties <= settings.winLossDrawEmpties;
  const int depth = solving ? (settings.depth < 8 ? settings.depth : 8) : settings.depth;
  tables.midgame.NextSearch();
  {
    const SearchStyle style{EvaluatorOf(evaluation_), settings.selective};
    const DeepeningHelpers helpers(threads_ - 1, position, list, depth, tables.midgame, stop,
                                   start + settings.limit, style, &otherNodes);
    Deepen(position, &list, 1, depth, start + settings.target, tables.midgame, control, style);
  }
  const int guess = list.move[0].cell;
  if (!solving || control.Aborted()) return MoveFromCell(guess);
  // A win, loss or draw solve (before the exact range) has a budget of its own; the exact one has the
  // whole time limit. A position found lost is solved exactly in another such budget, so that the move
  // played loses the fewest discs (a draw found is exact already).
  const Clock::time_point limit = start + settings.limit;
  auto solve = [&](bool winLossDrawOnly, Clock::time_point deadline) {
    SolverTeam team(tables.endgame, tables.midgame, stop, deadline < limit ? deadline : limit, threads_,
                    EvaluatorOf(evaluation_));
    const Solution solution = team.SolveRoot(position, winLossDrawOnly, guess);
    otherNodes += team.Nodes();
    return solution;
  };
  const bool winLossDrawOnly = empties > settings.exactEmpties;
  Solution solution =
      solve(winLossDrawOnly, winLossDrawOnly ? Clock::now() + settings.winLossDrawBudget : limit);
  if (winLossDrawOnly && solution.exact && solution.score < 0) {
    solution = solve(false, Clock::now() + settings.winLossDrawBudget);
  }
  return MoveFromCell(BestTry(solution, guess));
}

}  // namespace tavolen::engine
