/*
 * Runs one endgame solve on several solvers that share two hash tables, a stop flag and a
 * deadline. The caller's thread searches with the first solver; the others serve the pool from
 * construction until the destructor quits it.
 */
#include "engine/solver_team.h"

namespace tavolen::engine {

SolverTeam::SolverTeam(HashTable& table, HashTable& orderingTable, const std::atomic<bool>& stop,
                       Clock::time_point deadline, int threads, Evaluator ordering) {
  // Zero or negative counts still make one member, since SolveRoot uses members_[0].
  for (int i = 0; i < (threads < 1 ? 1 : threads); ++i) {
    members_.push_back(std::make_unique<Member>(table, orderingTable, stop, deadline, ordering));
    if (threads > 1) members_.back()->solver.JoinPool(&pool_);
  }
  // With threads = 4, members 1 to 3 get helpers; each captured pointer stays valid because its
  // Member has its own heap allocation.
  for (std::size_t i = 1; i < members_.size(); ++i) {
    helpers_.emplace_back([member = members_[i].get()] { member->solver.Serve(); });
  }
}

SolverTeam::~SolverTeam() {
  {
    // Released before the joins: a helper needs this lock to wake and leave.
    const std::lock_guard<std::mutex> held(pool_.lock);
    pool_.Quit();
  }
  for (std::thread& helper : helpers_) helper.join();
}

Solution SolverTeam::SolveRoot(const Position& position, bool winLossDrawOnly, int preferred) {
  return members_[0]->solver.SolveRoot(position, winLossDrawOnly, preferred);
}

void SolverTeam::HelpersGiveUpSharedMoves() {
  const std::lock_guard<std::mutex> held(pool_.lock);
  for (std::size_t i = 1; i < members_.size(); ++i) members_[i]->solver.GiveUpSharedMoves();
}

std::uint64_t SolverTeam::Nodes() const {
  // The helpers' counts are read under the pool's lock, which they last held when they left their work.
  const std::lock_guard<std::mutex> held(pool_.lock);
  std::uint64_t nodes = 0;
  for (const auto& member : members_) nodes += member->control.Nodes();
  return nodes;
}

int HardwareThreads() {
  const unsigned count = std::thread::hardware_concurrency();
  // The standard library returns 0 when the count is unknown.
  return count == 0 ? 1 : static_cast<int>(count);
}

}  // namespace tavolen::engine
