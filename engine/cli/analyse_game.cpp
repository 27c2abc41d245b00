/*
 * Turns a game's record into a printed table of each move's value against the best move of its
 * position. The record is read and checked whole first, so a bad one prints only the fault. Then
 * each move passes through the one shared valuer, becomes a MoveAnalysis, and is printed at once
 * and also kept. The closing summary needs the kept list complete, which is why the worst moves
 * come last.
 */
#include "engine/cli/analyse_game.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/cli/board_text.h"

namespace tavolen::engine::cli {

namespace {

// The most moves listed among those that lost the most.
constexpr int kWorstListed = 5;

// Result: a value as the analysis shows it: the disc difference and how it was found.
std::string ValueText(const MoveValue& value) {
  // Both forms fill 12 characters for a two-digit value and depth, such as "+12 exact   " and "+12
  // depth 14", so the columns after them line up.
  char text[32];
  if (value.exact) {
    std::snprintf(text, sizeof text, "%+3d exact   ", value.value);
  } else {
    std::snprintf(text, sizeof text, "%+3d depth %-2d", value.value, value.depth);
  }
  return text;
}

// Prints the header lines of the analysis of count moves.
void PrintHeader(std::ostream& out, int count, Clock::duration perMove) {
  char time[32];
  std::snprintf(time, sizeof time, "%g", std::chrono::duration<double>(perMove).count());
  out << "Analysis of " << count << (count == 1 ? " move" : " moves") << ", at most " << time
      << " s a move.\n"
         "Values: the final disc difference for the side that moved, with best play by both; \"exact\" when\n"
         "proved by the exact solver, else \"depth N\" from expert's selective midgame search N moves "
         "ahead.\n"
         "move  side   played             best               lost\n";
}

// Prints how the game stands after the record's last move.
void PrintEnd(std::ostream& out, const GameRecord& record) {
  // The end position holds discs by side to move, not by colour, so endColour decides which set is
  // Black's.
  const Bits black = record.endColour == 1 ? record.end.mover : record.end.opponent;
  const Bits white = record.endColour == 1 ? record.end.opponent : record.end.mover;
  if (!record.over) {
    out << "The record ends before the game, " << ColourName(record.endColour) << " to move.\n";
    return;
  }
  const int difference = Count(black) - Count(white);
  out << "Game over: Black " << Count(black) << ", White " << Count(white) << ": "
      << (difference > 0   ? "Black wins"
          : difference < 0 ? "White wins"
                           : "a draw")
      << ".\n";
}

// Prints the moves that lost the most, most first.
void PrintWorst(std::ostream& out, std::vector<MoveAnalysis> moves) {
  // The stable sort keeps moves with equal losses in game order; moves is a copy, so the caller's
  // list stays as played.
  std::stable_sort(moves.begin(), moves.end(),
                   [](const MoveAnalysis& a, const MoveAnalysis& b) { return a.lost > b.lost; });
  if (moves.empty() || moves[0].lost <= 0) {
    out << "No move lost anything, as far as the analysis sees.\n";
    return;
  }
  out << "The moves that lost the most:\n";
  // The list is sorted, so the first move without a loss ends it: losses of 6, 2, 0 print two
  // lines.
  for (int i = 0; i < kWorstListed && i < static_cast<int>(moves.size()) && moves[i].lost > 0; ++i) {
    const MoveAnalysis& move = moves[static_cast<std::size_t>(i)];
    out << "  move " << move.number << ", " << ColourName(move.colour) << " " << CellName(move.played.cell)
        << ": lost " << move.lost << " (" << CellName(move.best.cell) << " was best)\n";
  }
}

}  // namespace

MoveAnalysis AnalyseMove(MoveValuer& valuer, const RecordedMove& move, int number,
                         Clock::time_point deadline) {
  // Nothing sets this stop flag, so the deadline or complete values end the search.
  const std::atomic<bool> never{false};
  const MoveValues values = valuer.Value(move.before, never, deadline);
  MoveAnalysis analysis;
  analysis.number = number;
  analysis.colour = move.colour;
  // This relies on the valuer putting the best move first.
  analysis.best = values.move[0];
  for (int i = 0; i < values.count; ++i) {
    if (values.move[i].cell == move.cell) analysis.played = values.move[i];
  }
  // Both values are from the mover's side: best +6 and played -2 give 8 lost.
  analysis.lost = analysis.best.value - analysis.played.value;
  return analysis;
}

std::string MoveLine(const MoveAnalysis& analysis) {
  char text[128];
  std::snprintf(text, sizeof text, "%4d  %-5s  %-4s %s  %-4s %s  %4d", analysis.number,
                ColourName(analysis.colour), CellName(analysis.played.cell).c_str(),
                ValueText(analysis.played).c_str(), CellName(analysis.best.cell).c_str(),
                ValueText(analysis.best).c_str(), analysis.lost);
  return text;
}

int AnalyseGame(std::istream& in, std::ostream& out, std::ostream& errors, Clock::duration perMove,
                int threads) {
  const RecordReading reading = ReadGameRecord(in);
  if (!reading.error.empty()) {
    errors << "tavolen-engine: " << reading.error << '\n';
    return 1;
  }
  const GameRecord& record = reading.record;
  MoveValuer valuer(threads);
  PrintHeader(out, record.count, perMove);
  std::vector<MoveAnalysis> moves;
  for (int i = 0; i < record.count; ++i) {
    // The deadline is taken afresh for each move, so time one move leaves unused is not passed on
    // to the next.
    moves.push_back(AnalyseMove(valuer, record.move[i], i + 1, Clock::now() + perMove));
    // std::endl flushes, so each line shows while the next move is still being valued.
    out << MoveLine(moves.back()) << std::endl;
  }
  PrintEnd(out, record);
  PrintWorst(out, moves);
  return 0;
}

}  // namespace tavolen::engine::cli
