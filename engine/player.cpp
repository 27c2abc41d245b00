#include "engine/player.h"

#include "engine/endgame.h"
#include "engine/layout.h"
#include "engine/levels.h"
#include "engine/midgame.h"
#include "engine/random.h"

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

// Deepens the midgame search one move at a time up to depth, while time is left before target; the list
// ends ordered best-first by the deepest search that finished.
void Deepen(const Position& position, MoveList* list, int depth, Clock::time_point target, HashTable& table,
            SearchControl& control, Evaluator evaluate) {
  table.NextSearch();
  MidgameSearch search(table, control, evaluate);
  const int empties = position.EmptyCount();
  for (int d = 1; d <= depth; ++d) {
    search.SearchRoot(list, d, -kInfinity, kInfinity);
    if (control.Aborted() || d >= empties || Clock::now() >= target) return;
  }
}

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

// Copies the node count of the choice's searches out when it ends, whichever way it returns.
struct NodeRecorder {
  const SearchControl& control;
  const std::uint64_t& solverNodes;
  std::uint64_t& nodes;
  ~NodeRecorder() { nodes = control.Nodes() + solverNodes; }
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

Player::Player(Level level, std::uint64_t seed) : Player(level, seed, SettingsOf(level).evaluation) {}

Player::Player(Level level, std::uint64_t seed, Evaluation evaluation)
    : level_(level), seed_(seed), evaluation_(evaluation), tables_(std::make_unique<Tables>(level, seed)) {}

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
  std::uint64_t solverNodes = 0;
  const NodeRecorder recorder{control, solverNodes, tables_->nodes};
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
  Deepen(position, &list, depth, start + settings.target, tables.midgame, control, EvaluatorOf(evaluation_));
  const int guess = list.move[0].cell;
  if (!solving || control.Aborted()) return MoveFromCell(guess);
  // A win, loss or draw solve (before the exact range) has a budget of its own; the exact one has the
  // whole time limit.
  const bool winLossDrawOnly = empties > settings.exactEmpties;
  const Clock::time_point budgetEnd = Clock::now() + settings.winLossDrawBudget;
  SearchControl solveControl(
      stop, winLossDrawOnly && budgetEnd < start + settings.limit ? budgetEnd : start + settings.limit,
      UINT64_MAX);
  EndgameSolver solver(tables.endgame, tables.midgame, solveControl);
  const Solution solution = solver.SolveRoot(position, winLossDrawOnly, guess);
  solverNodes = solveControl.Nodes();
  if (winLossDrawOnly && !solution.exact) return MoveFromCell(guess);
  return MoveFromCell(solution.move >= 0 ? solution.move : guess);
}

}  // namespace tavolen::engine
