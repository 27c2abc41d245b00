// The exact endgame solver on several threads at once: the calling thread's solver and helpers that
// share its tables and take their share of the nodes far from the end (engine/endgame_split.cpp). One
// thread or several, the score found is the same; when two moves tie the move may differ.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/endgame.h"

namespace tavolen::engine {

class SolverTeam {
 public:
  // Starts threads - 1 helpers, which wait. Every thread ends its search once stop reads true or the
  // deadline has passed. ordering: as EndgameSolver's.
  SolverTeam(HashTable& table, HashTable& orderingTable, const std::atomic<bool>& stop,
             Clock::time_point deadline, int threads, Evaluator ordering = &Evaluate);
  // Ends the helpers (they end at once: none searches between solves).
  ~SolverTeam();
  SolverTeam(const SolverTeam&) = delete;
  SolverTeam& operator=(const SolverTeam&) = delete;

  // As EndgameSolver::SolveRoot, on every thread of the team.
  Solution SolveRoot(const Position& position, bool winLossDrawOnly, int preferred);

  // Tests: the helpers give up every move they take at a split point from now on, as stopped threads do.
  void HelpersGiveUpSharedMoves();

  // Result: the positions searched by all the threads so far.
  std::uint64_t Nodes() const;

 private:
  struct Member {
    Member(HashTable& table, HashTable& orderingTable, const std::atomic<bool>& stop,
           Clock::time_point deadline, Evaluator ordering)
        : control(stop, deadline, UINT64_MAX), solver(table, orderingTable, control, ordering) {}
    SearchControl control;
    EndgameSolver solver;
  };

  mutable SplitPool pool_;
  std::vector<std::unique_ptr<Member>> members_;  // [0]: the calling thread's
  std::vector<std::thread> helpers_;
};

// Result: the number of threads this machine runs at once (at least 1).
int HardwareThreads();

}  // namespace tavolen::engine
