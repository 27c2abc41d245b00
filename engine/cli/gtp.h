// tavolen-engine's Go Text Protocol session, as Othello engines speak it to other front ends: the board,
// its history for undo, and the engine's player for genmove. Input is read as untrusted text.
#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cli/board_text.h"
#include "engine/player.h"

namespace tavolen::engine::cli {

// Longest input line kept; the rest of a longer line is dropped.
inline constexpr std::size_t kGtpLineCap = 4096;
// The oldest positions are forgotten beyond this many undo steps.
inline constexpr std::size_t kUndoSteps = 1024;

class GtpSession {
 public:
  // threads: the search's threads at expert.
  GtpSession(Level level, std::uint64_t seed, int threads = 1);

  // Handles one input line; cut tells that the line was longer than kGtpLineCap and only its start is
  // given (a command on it is refused). Result: the reply with its closing blank line ("" for a line
  // that is no command: empty, blank or a comment).
  std::string HandleLine(std::string_view line, bool cut = false);

  // Result: 1 once quit has been answered, else 0.
  int Quitted() const { return quitted_ ? 1 : 0; }

 private:
  // A command's outcome: its text, and whether it failed.
  struct Outcome {
    bool ok;
    std::string text;
  };
  Outcome Dispatch(const std::string& command, const std::vector<std::string>& arguments);
  Outcome Play(const std::vector<std::string>& arguments);
  Outcome GenMove(const std::vector<std::string>& arguments);
  Outcome BoardSize(const std::vector<std::string>& arguments);
  Outcome Komi(const std::vector<std::string>& arguments);
  Outcome Undo();
  void Place(Colour colour, int cell);

  struct Discs {
    Bits black;
    Bits white;
  };
  Player player_;
  Discs discs_;
  std::vector<Discs> history_;
  std::atomic<bool> stop_{false};
  bool quitted_ = false;
};

// Answers the commands read from in on out until quit or the end of input, searching on `threads`
// threads at expert. Result: 0.
int RunGtp(std::istream& in, std::ostream& out, Level level, int threads = 1);

}  // namespace tavolen::engine::cli
