#include "engine/cli/nboard.h"

#include <atomic>
#include <cstdio>

#include "engine/cli/board_text.h"
#include "engine/cli/line_reader.h"

namespace tavolen::engine::cli {

namespace {

constexpr int kDeepest = 60;
// A draw is worth at most a whole board's discs more or less than it is.
constexpr int kMostContempt = 6400;
// The longest word of a command echoed in a status line.
constexpr std::size_t kShownWord = 24;

// Result: a word as a status line may quote it: printable ASCII, cut after kShownWord characters.
std::string Shown(const std::string& word) {
  std::string shown = word.substr(0, kShownWord);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) >= 127) c = '?';
  }
  return word.size() > kShownWord ? shown + "..." : shown;
}

// Result: 1 and *number set when text is a whole number (an optional minus sign and at most 9
// digits) from low to high, else 0.
int ReadWhole(const std::string& text, int low, int high, int* number) {
  const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() <= first || text.size() - first > 9) return 0;
  int value = 0;
  for (std::size_t i = first; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  if (first == 1) value = -value;
  if (value < low || value > high) return 0;
  *number = value;
  return 1;
}

// Result: a move as the protocol writes it: "F5", or "PA" for a pass (cell -1).
std::string MoveName(int cell) {
  if (cell < 0) return "PA";
  std::string name = CellName(cell);
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Result: a number of discs or seconds as the protocol writes it, two decimals.
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Result: the depth every value has reached: the shallowest of them (kDeepest once all are exact).
int DepthReached(const MoveValues& values) {
  int reached = kDeepest;
  for (int i = 0; i < values.count; ++i) {
    if (!values.move[i].exact && values.move[i].depth < reached) reached = values.move[i].depth;
  }
  return reached;
}

void Status(std::ostream& out, const std::string& text) {
  out << "status " << text << "\n" << std::flush;
}

}  // namespace

int OpensNboard(std::string_view line) {
  const std::vector<std::string> words = Words(CleanLine(line, false));
  return !words.empty() && words[0] == "nboard" ? 1 : 0;
}

NboardSession::NboardSession(int threads) : valuer_(threads) {}

void NboardSession::HandleLine(std::string_view line, bool cut, std::ostream& out) {
  if (cut) {
    Status(out, "line too long (over " + std::to_string(kNboardLineCap) + " bytes), not read");
    return;
  }
  const std::string clean = CleanLine(line, false);
  const std::vector<std::string> words = Words(clean);
  if (!words.empty()) Dispatch(words, clean, out);
}

void NboardSession::Dispatch(const std::vector<std::string>& words, std::string_view line,
                             std::ostream& out) {
  const std::string& command = words[0];
  if (command == "nboard") {
    out << "set myname Tavolen\n" << std::flush;
  } else if (command == "set") {
    Set(words, line, out);
  } else if (command == "move") {
    Move(words, out);
  } else if (command == "go") {
    Go(out);
  } else if (command == "hint") {
    Hint(words, out);
  } else if (command == "analyze") {
    Analyze(out);
  } else if (command == "learn") {
    out << "learned\n" << std::flush;
  } else if (command == "ping") {
    // Numbers of up to 18 digits are echoed as they are; nothing else is trusted.
    if (words.size() != 2 || words[1].size() > 18 ||
        words[1].find_first_not_of("0123456789") != std::string::npos) {
      Status(out, "ping needs a number");
    } else {
      out << "pong " << words[1] << "\n" << std::flush;
    }
  } else {
    Status(out, "unknown command " + Shown(command));
  }
}

void NboardSession::Set(const std::vector<std::string>& words, std::string_view line, std::ostream& out) {
  const std::string what = words.size() > 1 ? words[1] : "";
  if (what == "game") {
    // The game is the rest of the line after "set game".
    const std::size_t at = line.find("game");
    GgfGame game;
    std::string error;
    if (!ReadGgf(line.substr(at + 4), &game, &error)) {
      Status(out, "set game: " + error + "; the game stays as it was");
      return;
    }
    states_ = game.states;
  } else if (what == "depth") {
    if (words.size() != 3 || !ReadWhole(words[2], 1, kDeepest, &depth_)) {
      Status(out, "set depth takes a number from 1 to " + std::to_string(kDeepest));
    }
  } else if (what == "contempt") {
    if (words.size() != 3 || !ReadWhole(words[2], -kMostContempt, kMostContempt, &contempt_)) {
      Status(out, "set contempt takes hundredths of a disc from " + std::to_string(-kMostContempt) + " to " +
                      std::to_string(kMostContempt));
    }
  } else {
    Status(out, "unknown setting " + Shown(what));
  }
}

void NboardSession::Move(const std::vector<std::string>& words, std::ostream& out) {
  if (words.size() != 2) {
    Status(out, "move needs one move, such as F5 or PA");
    return;
  }
  const std::string text = words[1].substr(0, words[1].find('/'));
  int cell = -1;
  if (text != "PA" && text != "pa" && !ParseCell(text, &cell)) {
    Status(out, "move " + Shown(words[1]) + ": no such move");
    return;
  }
  GameState state = states_.back();
  std::string error;
  if (GameOver(state)) {
    Status(out, "move " + Shown(words[1]) + ": the game is over");
    return;
  }
  const bool mustPass = LegalMoves(state.ForMover().mover, state.ForMover().opponent) == 0;
  std::vector<GameState> added;
  if (mustPass && cell >= 0) {
    // A move of the other side after the side to move's pass, which the GUI left out.
    PlayMove(&state, -1, &error);
    added.push_back(state);
  }
  if (!PlayMove(&state, cell, &error)) {
    Status(out, "move " + Shown(words[1]) + ": " + error);
    return;
  }
  added.push_back(state);
  states_.insert(states_.end(), added.begin(), added.end());
}

void NboardSession::Go(std::ostream& out) {
  const GameState& now = states_.back();
  if (GameOver(now)) {
    Status(out, "go: the game is over");
    return;
  }
  const Clock::time_point start = Clock::now();
  const Position position = now.ForMover();
  int cell = -1;
  int value = 0;
  if (LegalMoves(position.mover, position.opponent) == 0) {
    value = -ValueOfPosition(GameState{now.black, now.white, !now.blackToMove}, out);
  } else {
    const MoveValues values = ValuesOf(position, out);
    const MoveValue& chosen = values.move[ChosenMove(values)];
    cell = chosen.cell;
    value = chosen.value;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  out << "=== " << MoveName(cell) << "/" << Decimal(value) << "/" << Decimal(seconds) << "\n" << std::flush;
}

void NboardSession::Hint(const std::vector<std::string>& words, std::ostream& out) {
  int wanted = 0;
  // Asking for more moves than a position can have is asking for all of them.
  if (words.size() != 2 || !ReadWhole(words[1], 1, 999999999, &wanted)) {
    Status(out, "hint needs a number of moves from 1");
    return;
  }
  const GameState& now = states_.back();
  if (GameOver(now)) {
    Status(out, "hint: the game is over");
    return;
  }
  const Position position = now.ForMover();
  if (LegalMoves(position.mover, position.opponent) == 0) {
    const int value = -ValueOfPosition(GameState{now.black, now.white, !now.blackToMove}, out);
    out << "search PA " << Decimal(value) << " 0 " << depth_ << "\n";
  } else {
    const MoveValues values = ValuesOf(position, out);
    for (int i = 0; i < values.count && i < wanted; ++i) {
      const MoveValue& move = values.move[i];
      out << "search " << MoveName(move.cell) << " " << Decimal(move.value) << " 0 "
          << (move.exact ? position.EmptyCount() : move.depth) << "\n";
    }
  }
  // An empty status line ends the hint.
  out << "status\n" << std::flush;
}

void NboardSession::Analyze(std::ostream& out) {
  // From the end back, so that the searches of later positions help the earlier ones.
  for (std::size_t i = states_.size(); i-- > 0;) {
    const int value = ValueOfPosition(states_[i], out);
    out << "analysis " << i << " " << Decimal(value) << "\n" << std::flush;
  }
  out << "status\n" << std::flush;
}

MoveValues NboardSession::ValuesOf(const Position& position, std::ostream& out) {
  std::atomic<bool> stop{false};
  int shown = -1;
  const ValuesReport report = [&](const MoveValues& values) {
    const int reached = DepthReached(values);
    if (values.count > 0 && reached != shown) {
      shown = reached;
      Status(out, "thinking: " +
                      (reached == kDeepest ? std::string("exact") : "depth " + std::to_string(reached)) +
                      ", best " + MoveName(values.move[0].cell) + " " + Decimal(values.move[0].value));
    }
    if (values.complete || reached >= depth_) stop.store(true);
  };
  return valuer_.Value(position, stop, Clock::now() + kLongestThink, report);
}

int NboardSession::ValueOfPosition(const GameState& state, std::ostream& out) {
  const Position position = state.ForMover();
  if (GameOver(state)) return FinalScore(position);
  if (LegalMoves(position.mover, position.opponent) == 0) {
    return -ValueOfPosition(GameState{state.black, state.white, !state.blackToMove}, out);
  }
  return ValuesOf(position, out).move[0].value;
}

int NboardSession::ChosenMove(const MoveValues& values) const {
  const auto scoreOf = [this](const MoveValue& move) {
    return move.value * 100 - (move.exact && move.value == 0 ? contempt_ : 0);
  };
  int chosen = 0;
  int best = scoreOf(values.move[0]);
  for (int i = 1; i < values.count; ++i) {
    const int score = scoreOf(values.move[i]);
    if (score > best) {
      best = score;
      chosen = i;
    }
  }
  return chosen;
}

int RunNboard(std::string_view firstLine, bool firstCut, std::istream& in, std::ostream& out, int threads) {
  NboardSession session(threads);
  session.HandleLine(firstLine, firstCut, out);
  std::string line;
  bool cut = false;
  while (ReadLine(in, kNboardLineCap, &line, &cut)) session.HandleLine(line, cut, out);
  return 0;
}

}  // namespace tavolen::engine::cli
