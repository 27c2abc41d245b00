/*
 * Reads positions line by line, solves each with a new solver team and writes its result before
 * reading the next. Both hash tables outlive the teams and are handed to each one in turn. A bad
 * line costs only itself: its reason goes to the error stream, the loop goes on, and the status
 * stays 1 to the end.
 */
#include "engine/cli/solve_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/cli/board_text.h"
#include "engine/cli/line_reader.h"
#include "engine/cli/position_line.h"
#include "engine/solver_team.h"

namespace tavolen::engine::cli {

namespace {

constexpr std::size_t kTableMegabytes = 16;

// Result: the output line of a solved position.
std::string ResultLine(long number, const Solution& solution, std::uint64_t nodes, double seconds) {
  char text[160];
  // An exact score is passed as both bounds, so that ScoreText prints a plain signed number.
  const std::string score = solution.exact ? ScoreText(solution.score, solution.score)
                                           : ScoreText(solution.lower, solution.upper);
  std::snprintf(text, sizeof text, "%ld %s %s %llu %.3f%s", number, CellName(solution.move).c_str(),
                score.c_str(), static_cast<unsigned long long>(nodes), seconds,
                solution.exact ? "" : " stopped");
  return text;
}

// Result: the moment a solve begun at start must stop when given seconds (0: never).
Clock::time_point DeadlineOf(Clock::time_point start, double seconds) {
  if (seconds <= 0) return Clock::time_point::max();
  return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

std::string ScoreText(int lower, int upper) {
  char text[32];
  // The named results are tested before the open-ended ones: 2 to 64 would otherwise print as
  // >=+2. When the two-sided case is reached, a lower bound above -64 implies an upper one below
  // 64, so 2 and 20 give +2..+20; only -64 to 64 is left for unknown.
  if (lower == upper) {
    std::snprintf(text, sizeof text, "%+d", lower);
  } else if (lower == 2 && upper == 64) {
    return "win";
  } else if (lower == -64 && upper == -2) {
    return "loss";
  } else if (upper == 64 && lower > -64) {
    std::snprintf(text, sizeof text, ">=%+d", lower);
  } else if (lower == -64 && upper < 64) {
    std::snprintf(text, sizeof text, "<=%+d", upper);
  } else if (lower > -64) {
    std::snprintf(text, sizeof text, "%+d..%+d", lower, upper);
  } else {
    return "unknown";
  }
  return text;
}

int SolveStream(std::istream& in, std::ostream& out, std::ostream& errors, int threads, double limit) {
  HashTable table(kTableMegabytes);
  HashTable orderingTable(kTableMegabytes / 2);
  const std::atomic<bool> never{false};
  std::string line;
  bool cut = false;
  long number = 0;
  int status = 0;
  while (ReadLine(in, kSolveLineCap, &line, &cut)) {
    // Comments and bad lines are counted too, so the number matches the line's place in the input.
    ++number;
    const PositionLine parsed = ParsePositionLine(line);
    if (parsed.kind == LineKind::Comment) continue;
    if (parsed.kind == LineKind::Bad) {
      errors << "line " << number << ": " << parsed.error << '\n';
      status = 1;
      continue;
    }
    // Taken before the team is built, so that building it counts towards both the limit and the
    // seconds printed.
    const auto start = Clock::now();
    // The learned evaluation orders the moves far from the end: fewer nodes than the hand-set one.
    SolverTeam team(table, orderingTable, never, DeadlineOf(start, limit), threads,
                    EvaluatorOf(Evaluation::Learned));
    const Solution solution = team.SolveRoot(parsed.position, false, -1);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out << ResultLine(number, solution, team.Nodes(), seconds) << std::endl;
  }
  return status;
}

}  // namespace tavolen::engine::cli
