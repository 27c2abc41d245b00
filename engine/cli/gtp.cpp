/*
 * Serves a Go Text Protocol session on a Reversi board. HandleLine cleans and splits a line, takes
 * off a leading numeric id and passes the rest to Dispatch, then frames the returned Outcome as
 * the reply. Play and GenMove both change the board through Place, which first saves the discs to
 * history_ for Undo. No side to move is stored: each move command names its colour. RunGtp feeds
 * the session lines until quit or the end of input.
 */
#include "engine/cli/gtp.h"

#include <cstdlib>

#include "engine/cli/line_reader.h"
#include "engine/layout.h"
#include "engine/position.h"

#ifndef TAVOLEN_VERSION
#define TAVOLEN_VERSION "0"
#endif

namespace tavolen::engine::cli {

namespace {

// Used by list_commands and known_command only. Dispatch compares names on its own, so a new
// command must be added in both places.
constexpr const char* kCommands[] = {"boardsize",     "clear_board", "genmove", "known_command",    "komi",
                                     "list_commands", "name",        "play",    "protocol_version", "quit",
                                     "showboard",     "undo",        "version"};

// Result: 1 when every character of text is a decimal digit (and there is at least one), else 0.
int AllDigits(const std::string& text) {
  if (text.empty()) return 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
  }
  return 1;
}

// Result: the command name in lower case, so that front ends that write commands in capitals are served.
std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Result: 1 when name is one of the commands answered here, else 0.
int Known(const std::string& name) {
  for (const char* command : kCommands) {
    if (name == command) return 1;
  }
  return 0;
}

}  // namespace

GtpSession::GtpSession(Level level, std::uint64_t seed, int threads)
    : player_(level, seed, threads), discs_{kStartPosition.mover, kStartPosition.opponent} {}

std::string GtpSession::HandleLine(std::string_view line, bool cut) {
  std::vector<std::string> words = Words(CleanLine(line, true));
  if (words.empty()) return "";
  std::string id;
  // "12 play black f5" gives the id "12" and a reply starting "=12 ". A number alone leaves no
  // words and gets "?12 missing command".
  if (AllDigits(words[0])) {
    id = words[0];
    words.erase(words.begin());
  }
  Outcome outcome{false, "missing command"};
  // Tested after the id is taken off, so that the refusal still carries it.
  if (cut) {
    outcome = Outcome{false, "line too long"};
  } else if (!words.empty()) {
    const std::string command = LowerCase(words[0]);
    words.erase(words.begin());
    outcome = Dispatch(command, words);
  }
  return (outcome.ok ? "=" : "?") + id + " " + outcome.text + "\n\n";
}

GtpSession::Outcome GtpSession::Dispatch(const std::string& command,
                                         const std::vector<std::string>& arguments) {
  if (command == "protocol_version") return {true, "2"};
  if (command == "name") return {true, "Tavolen"};
  if (command == "version") return {true, TAVOLEN_VERSION};
  if (command == "known_command") {
    if (arguments.empty()) return {false, "syntax error"};
    return {true, Known(LowerCase(arguments[0])) ? "true" : "false"};
  }
  if (command == "list_commands") {
    std::string list;
    for (const char* name : kCommands) {
      // Newlines go between names only: one after the last would add a blank line to the reply,
      // which HandleLine already closes.
      if (!list.empty()) list += '\n';
      list += name;
    }
    return {true, list};
  }
  if (command == "quit") {
    // Only sets the flag, so that RunGtp can still write this reply before it stops.
    quitted_ = true;
    return {true, ""};
  }
  if (command == "boardsize") return BoardSize(arguments);
  if (command == "clear_board") {
    discs_ = Discs{kStartPosition.mover, kStartPosition.opponent};
    // Undo cannot go back past a cleared board.
    history_.clear();
    return {true, ""};
  }
  if (command == "komi") return Komi(arguments);
  if (command == "play") return Play(arguments);
  if (command == "genmove") return GenMove(arguments);
  if (command == "undo") return Undo();
  if (command == "showboard") {
    // The board starts on the line after "= ".
    std::string board(1, '\n');
    board += DrawBoard(discs_.black, discs_.white);
    return {true, board};
  }
  return {false, "unknown command"};
}

GtpSession::Outcome GtpSession::BoardSize(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1 || !AllDigits(arguments[0])) return {false, "syntax error"};
  // The length is tested before atoi, which has no defined result for a number too big for int.
  // "8" and "08" are accepted, "10" is refused.
  if (arguments[0].find_first_not_of('0') == std::string::npos || arguments[0].size() > 2 ||
      std::atoi(arguments[0].c_str()) != 8) {
    return {false, "unacceptable size"};
  }
  return {true, ""};
}

GtpSession::Outcome GtpSession::Komi(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return {false, "syntax error"};
  char* end = nullptr;
  std::strtod(arguments[0].c_str(), &end);
  // An end at the start means no number was found, and one short of the terminator means text
  // follows it, as in "6.5x". The value itself is dropped and changes nothing in the session.
  if (end == arguments[0].c_str() || *end != '\0') return {false, "syntax error"};
  return {true, ""};
}

GtpSession::Outcome GtpSession::Play(const std::vector<std::string>& arguments) {
  Colour colour;
  if (arguments.size() != 2) return {false, "syntax error"};
  if (!ParseColour(arguments[0], &colour)) return {false, "invalid color"};
  // The mover's discs come first in a Position. Either colour may play at any time, since turns
  // are not tracked.
  const Position position =
      colour == Colour::Black ? Position{discs_.black, discs_.white} : Position{discs_.white, discs_.black};
  const Bits moves = LegalMoves(position.mover, position.opponent);
  if (LowerCase(arguments[1]) == "pass") {
    // A pass is legal only when the colour has no move.
    if (moves != 0) return {false, "illegal move"};
    Place(colour, -1);
    return {true, ""};
  }
  int cell;
  if (!ParseCell(arguments[1], &cell)) return {false, "invalid vertex"};
  // Cells count row by row from a1, so f5 is 4 * 8 + 5 = 37 and bit 37 of moves must be set.
  if ((moves & (Bits{1} << cell)) == 0) return {false, "illegal move"};
  Place(colour, cell);
  return {true, ""};
}

GtpSession::Outcome GtpSession::GenMove(const std::vector<std::string>& arguments) {
  Colour colour;
  if (arguments.size() != 1) return {false, "syntax error"};
  if (!ParseColour(arguments[0], &colour)) return {false, "invalid color"};
  const int mover = colour == Colour::Black ? 1 : 2;
  const Position position =
      colour == Colour::Black ? Position{discs_.black, discs_.white} : Position{discs_.white, discs_.black};
  const Move move = player_.Choose(CellsFromPosition(position, mover), mover, stop_);
  const int cell = CellFromMove(move);
  // The chosen move is played here, so the front end sends no play for it and one undo takes it
  // back.
  Place(colour, cell);
  return {true, CellName(cell)};
}

GtpSession::Outcome GtpSession::Undo() {
  if (history_.empty()) return {false, "cannot undo"};
  discs_ = history_.back();
  history_.pop_back();
  return {true, ""};
}

// Plays a legal move (or a pass, cell -1) for colour, keeping the position before it for undo.
void GtpSession::Place(Colour colour, int cell) {
  // Dropping the oldest entry first keeps history_ at kUndoSteps entries or fewer.
  if (history_.size() >= kUndoSteps) history_.erase(history_.begin());
  // Saved before the return for a pass, so that a pass too takes one undo step.
  history_.push_back(discs_);
  if (cell < 0) return;
  Bits& own = colour == Colour::Black ? discs_.black : discs_.white;
  Bits& other = colour == Colour::Black ? discs_.white : discs_.black;
  // Worked out before either side changes, because own and other refer to discs_ itself. A move
  // flipping two discs adds three to own and takes two from other.
  const Bits flips = Flips(own, other, cell);
  own |= flips | (Bits{1} << cell);
  other &= ~flips;
}

int RunGtp(std::istream& in, std::ostream& out, Level level, int threads) {
  GtpSession session(level, 1, threads);
  std::string line;
  bool cut = false;
  while (ReadLine(in, kGtpLineCap, &line, &cut)) {
    // Flushed each time because the front end may wait for the reply before sending more. A blank
    // line or comment writes nothing.
    out << session.HandleLine(line, cut) << std::flush;
    if (session.Quitted()) break;
  }
  return 0;
}

}  // namespace tavolen::engine::cli
