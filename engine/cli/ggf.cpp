#include "engine/cli/ggf.h"

#include <cstdlib>

#include "engine/cli/board_text.h"

namespace tavolen::engine::cli {

namespace {

// The longest tag value shown in an error, so that a hostile game cannot make the message long.
constexpr std::size_t kShownValue = 24;

// Result: text as an error may quote it: printable ASCII only, cut after kShownValue characters.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, kShownValue)) {
    shown.push_back(c >= 32 && c < 127 ? c : '?');
  }
  if (text.size() > kShownValue) shown += "...";
  return shown;
}

const char* SideName(bool black) {
  return black ? "Black" : "White";
}

// Result: 1 when c is a blank between the parts of a game, else 0.
int Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' ? 1 : 0;
}

// Result: 1 and *number set when text is a plain decimal number (sign, digits, at most one point, at
// most 16 characters), else 0.
int ReadNumber(std::string_view text, double* number) {
  if (text.empty() || text.size() > 16) return 0;
  std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  int digits = 0;
  int points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && points == 0) {
      ++points;
    } else {
      return 0;
    }
  }
  if (digits == 0) return 0;
  *number = std::strtod(std::string(text).c_str(), nullptr);
  return 1;
}

// The reader's state: the text, where it is, and what it has found so far.
class Reader {
 public:
  Reader(std::string_view text, GgfGame* game, std::string* error)
      : text_(text), game_(game), error_(error) {}

  // Result: 1 when the whole text is one good game, else 0 with the error set.
  int Read() {
    SkipBlanks();
    if (text_.substr(at_, 2) != "(;") return Fail("a game begins with \"(;\"");
    at_ += 2;
    for (;;) {
      SkipBlanks();
      if (at_ >= text_.size()) return Fail("the game does not end with \";)\"");
      if (text_.substr(at_, 2) == ";)") break;
      if (!ReadTag()) return 0;
    }
    at_ += 2;
    SkipBlanks();
    if (at_ != text_.size()) return Fail("text after the game's end \";)\"");
    if (!haveBoard_) return Fail("no board (BO)");
    return 1;
  }

 private:
  // Result: 0, with the error set to what, and where it was found.
  int Fail(const std::string& what) {
    *error_ = what + " (at byte " + std::to_string(at_ + 1) + ")";
    return 0;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && Blank(text_[at_])) ++at_;
  }

  // Reads NAME[VALUE] (a backslash takes the next character as it is). Result: 1, or 0 with the error.
  int ReadTag() {
    const std::size_t nameStart = at_;
    while (at_ < text_.size() && text_[at_] >= 'A' && text_[at_] <= 'Z') ++at_;
    const std::string_view name = text_.substr(nameStart, at_ - nameStart);
    if (name.empty())
      return Fail("a tag name (capital letters) expected, not '" + Shown(text_.substr(at_, 1)) + "'");
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != '[') return Fail("tag " + Shown(name) + " has no value in [ ]");
    std::string value;
    for (++at_; at_ < text_.size() && text_[at_] != ']'; ++at_) {
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
      value.push_back(text_[at_]);
    }
    if (at_ >= text_.size()) return Fail("tag " + Shown(name) + " has no closing ]");
    // A tag's errors are told at its start.
    const std::size_t end = at_ + 1;
    at_ = nameStart;
    if (!UseTag(name, value)) return 0;
    at_ = end;
    return 1;
  }

  // Result: 1 when the tag is good (or one that is skipped), else 0 with the error.
  int UseTag(std::string_view name, const std::string& value) {
    if (name == "GM" && value != "Othello" && value != "othello" && value != "Reversi") {
      return Fail("GM[" + Shown(value) + "] is not a game of Othello");
    }
    if (name == "TY" && value.find_first_of("0123456789") != std::string::npos &&
        value.find_first_not_of("0123456789") == std::string::npos && value != "8") {
      return Fail("TY[" + Shown(value) + "] is not an 8x8 board");
    }
    if (name == "BO") return ReadBoard(value);
    if (name == "B" || name == "W") return ReadMove(name == "B", value);
    return 1;
  }

  // Reads BO's "8 CELLS SIDE" (blanks anywhere between). Result: 1, or 0 with the error.
  int ReadBoard(const std::string& value) {
    if (haveBoard_) return Fail("a second board (BO)");
    std::string marks;
    for (const char c : value) {
      if (!Blank(c)) marks.push_back(c);
    }
    if (marks.size() != 66 || marks[0] != '8') {
      return Fail("BO[" + Shown(value) + "] is not \"8\", 64 cells and the side to move");
    }
    GameState start{0, 0, true};
    for (int cell = 0; cell < 64; ++cell) {
      const char mark = marks[static_cast<std::size_t>(cell) + 1];
      if (mark == '*') {
        start.black |= Bits{1} << cell;
      } else if (mark == 'O') {
        start.white |= Bits{1} << cell;
      } else if (mark != '-') {
        return Fail("BO: cell " + CellName(cell) + " is '" + Shown(std::string(1, mark)) +
                    "', not -, * or O");
      }
    }
    if (marks[65] != '*' && marks[65] != 'O') return Fail("BO: the side to move is neither * nor O");
    start.blackToMove = marks[65] == '*';
    haveBoard_ = true;
    game_->start = start;
    game_->states.assign(1, start);
    return 1;
  }

  // Reads one move, MOVE[/EVAL[/TIME]], and plays it. Result: 1, or 0 with the error.
  int ReadMove(bool black, const std::string& value) {
    const std::string what = std::string(black ? "B[" : "W[") + Shown(value) + "]";
    if (!haveBoard_) return Fail(what + " comes before the board (BO)");
    GgfMove move;
    move.black = black;
    const std::size_t slash = value.find('/');
    const std::string_view text(value);
    const std::string_view cellText = text.substr(0, slash);
    if (cellText == "PA" || cellText == "pa") {
      move.cell = -1;
    } else if (!ParseCell(cellText, &move.cell)) {
      return Fail(what + ": no such move");
    }
    if (slash != std::string::npos && !ReadEvalAndTime(text.substr(slash + 1), &move)) {
      return Fail(what + ": the evaluation and time are not numbers");
    }
    return PlayGameMove(move, what);
  }

  // Reads "EVAL[/TIME]" (either may be empty). Result: 1 when both are numbers or empty, else 0.
  static int ReadEvalAndTime(std::string_view text, GgfMove* move) {
    const std::size_t slash = text.find('/');
    const std::string_view eval = text.substr(0, slash);
    if (!eval.empty() && !(move->hasEval = ReadNumber(eval, &move->eval))) return 0;
    if (slash == std::string_view::npos) return 1;
    const std::string_view time = text.substr(slash + 1);
    return time.empty() || (move->hasTime = ReadNumber(time, &move->time)) ? 1 : 0;
  }

  // Plays a move read from the game on its latest board. Result: 1, or 0 with the error.
  int PlayGameMove(const GgfMove& move, const std::string& what) {
    GameState state = game_->states.back();
    std::string why;
    if (GameOver(state)) return Fail(what + ": the game is already over");
    if (move.black != state.blackToMove) {
      // The side to move must pass for the other side to play now.
      if (LegalMoves(state.ForMover().mover, state.ForMover().opponent) != 0) {
        return Fail(what + ": " + SideName(state.blackToMove) + " is to move");
      }
      PlayMove(&state, -1, &why);
      game_->states.push_back(state);
    }
    if (!PlayMove(&state, move.cell, &why)) return Fail(what + ": " + why);
    game_->moves.push_back(move);
    game_->states.push_back(state);
    return 1;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  GgfGame* game_;
  std::string* error_;
  bool haveBoard_ = false;
};

}  // namespace

int PlayMove(GameState* state, int cell, std::string* error) {
  const Position position = state->ForMover();
  const Bits moves = LegalMoves(position.mover, position.opponent);
  const char* side = SideName(state->blackToMove);
  if (cell < 0) {
    if (moves != 0) {
      *error = std::string(side) + " has a move and may not pass";
      return 0;
    }
    state->blackToMove = !state->blackToMove;
    return 1;
  }
  if (cell > 63 || (moves & (Bits{1} << cell)) == 0) {
    *error = CellName(cell) + " is not a legal move for " + side;
    return 0;
  }
  const Position after = position.Played(cell, Flips(position.mover, position.opponent, cell));
  // after has the opponent to move: its mover is the side that did not just play.
  state->black = state->blackToMove ? after.opponent : after.mover;
  state->white = state->blackToMove ? after.mover : after.opponent;
  state->blackToMove = !state->blackToMove;
  return 1;
}

int GameOver(const GameState& state) {
  return LegalMoves(state.black, state.white) == 0 && LegalMoves(state.white, state.black) == 0 ? 1 : 0;
}

int ReadGgf(std::string_view text, GgfGame* game, std::string* error) {
  *game = GgfGame{};
  Reader reader(text, game, error);
  return reader.Read();
}

}  // namespace tavolen::engine::cli
