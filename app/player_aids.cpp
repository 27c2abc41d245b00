#include "app/player_aids.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "app/aid_keys.h"
#include "app/engine_opponent.h"
#include "app/game_record.h"
#include "app/game_state.h"
#include "engine/analyst.h"
#include "platform/file.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/question.h"
#include "rules/candidates.h"

namespace tavolen {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "確認";
constexpr const char* kNewGameText = "新しいゲームを始めますか？";
constexpr const char* kLevelNames[] = {"random", "easy", "medium", "hard", "expert"};
constexpr int kLevels = 5;
constexpr auto kNoticeTime = 2s;
constexpr auto kHintBudget = 1s;

enum class Request { None, Hint, Analysis };

struct Aids {
  AidKeys keys;
  AidsView view;
  MoveHistory history;
  Situation seen;  // the position at the end of the last frame top
  bool seenValid = false;
  bool clickHeld = false;  // the click that closed the help panel is still held
  bool analysisOn = false;
  bool hintWanted = false;
  std::chrono::system_clock::time_point noticeEnds;
  std::unique_ptr<engine::Analyst> analyst;
  Request request = Request::None;
  Situation asked;  // the position of the latest request, finished or not
  bool askedValid = false;
  engine::MoveValues taken;
  char record[1024] = {};
};

Aids aids;
WallClock wallClock = nullptr;

std::chrono::system_clock::time_point Now() {
  return wallClock != nullptr ? wallClock() : std::chrono::system_clock::now();
}

bool AgainstComputer() {
  return modes.ComEnabled == 1;
}
CellState Mover() {
  return ColourOfTurn(match.TurnCounter);
}
CellState PersonsColour() {
  return OtherColour(modes.ComColor);
}
// In "HUMAN VS COM" the aids that think speak for the person only.
bool PersonToMove() {
  return !AgainstComputer() || Mover() == PersonsColour();
}

Situation Current() {
  return Situation{board, match.TurnCounter, match.LastMove};
}

bool Same(const Situation& a, const Situation& b) {
  return a.board.cells == b.board.cells && a.turnCounter == b.turnCounter;
}

// Result: the discs on a board.
int Discs(const Board& position) {
  int discs = 0;
  for (const CellState cell : position.cells) discs += cell != Empty ? 1 : 0;
  return discs;
}

// Result: 1 when the side to move has a legal move.
int MoverCanMove() {
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) == Empty && IsLegalMove(column, row, match.TurnCounter) != 0) return 1;
    }
  }
  return 0;
}

// Result: the computer's level now: 0 the random player, 1 easy ... 4 expert.
int LevelNow() {
  engine::Level level = engine::Level::Easy;
  return EngineOpponentLevel(&level) != 0 ? static_cast<int>(level) + 1 : 0;
}

void ShowNotice(const char* text) {
  std::snprintf(aids.view.notice, sizeof aids.view.notice, "%s", text);
  aids.noticeEnds = Now() + kNoticeTime;
}

// A position the aids did not make: the move of the frame before is kept, a new game forgets the moves.
void NotePosition() {
  const Situation now = Current();
  if (aids.seenValid && now.board.cells != aids.seen.board.cells) {
    if (Discs(now.board) == Discs(aids.seen.board) + 1) {
      aids.history.Add(aids.seen, now.lastMove);
    } else {
      aids.history.Clear();
    }
  }
  aids.seen = now;
  aids.seenValid = true;
}

// Puts a position of the history on the board, as the match loop would have left it. A search under way
// is for the position that goes, and is stopped first.
void Restore(const Situation& situation) {
  CancelEngine();
  board = situation.board;
  match.TurnCounter = situation.turnCounter;
  match.LastMove = situation.lastMove;
  match.MovesFound = 0;
  match.OpponentMoves = 0;
  ClearCandidates();  // the random player chooses among this position's moves only
}

void Undo() {
  MoveHistory& history = aids.history;
  if (!AgainstComputer()) {
    if (history.Played() > 0) Restore(history.TakeBack());
    return;
  }
  // Back to the person's latest move, with the computer's replies after it; none: nothing to take back.
  int personsMove = history.Played() - 1;
  while (personsMove >= 0 && ColourOfTurn(history.Move(personsMove).before.turnCounter) != PersonsColour()) {
    --personsMove;
  }
  if (personsMove < 0) return;
  while (history.Played() > personsMove) Restore(history.TakeBack());
}

void Redo() {
  MoveHistory& history = aids.history;
  if (history.Redoable() == 0) return;
  Restore(After(history.PlayAgain()));
  // Against the computer its replies come back with the person's move, up to the person's next turn.
  while (AgainstComputer() && history.Redoable() > 0 &&
         ColourOfTurn(history.Move(history.Played()).before.turnCounter) != PersonsColour()) {
    Restore(After(history.PlayAgain()));
  }
}

void ChangeLevel(int step) {
  if (!AgainstComputer()) return;
  const int level = (LevelNow() + step + kLevels) % kLevels;
  StopEngineOpponent();
  if (level > 0) StartEngineOpponent(static_cast<engine::Level>(level - 1));
  if (level == 0) match.InputOpen = 1;  // the random player leaves the click open on its turn
  char text[32];
  std::snprintf(text, sizeof text, "COM: %s", kLevelNames[level]);
  ShowNotice(text);
  platform::LogLine("computer: %s", kLevelNames[level]);
}

void NewGame() {
  if (platform::AskQuestion(kCaption, kNewGameText, platform::Buttons::YesNo) != platform::kIdYes) return;
  ResetBoard();
  Restore(Situation{board, 2, CellPosition{}});
  aids.history.Clear();
}

CalendarTime LocalTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr) return CalendarTime{};
  return CalendarTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                      local->tm_hour,        local->tm_min,     local->tm_sec};
}

// Result: 1 when neither side can move.
int GameIsOver() {
  if (MoverCanMove() != 0) return 0;
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) == Empty && IsLegalMove(column, row, match.TurnCounter + 1) != 0) return 0;
    }
  }
  return 1;
}

void Save() {
  char computer[32];
  std::snprintf(computer, sizeof computer, "computer (%s)", kLevelNames[LevelNow()]);
  RecordFacts facts;
  facts.date = LocalTime(Now());
  facts.mode = AgainstComputer() ? "HUMAN VS COM" : "HUMAN VS HUMAN";
  facts.black = AgainstComputer() && modes.ComColor == Black ? computer : "person";
  facts.white = AgainstComputer() && modes.ComColor == White ? computer : "person";
  facts.over = GameIsOver() != 0;
  facts.blackDiscs = CountDiscs(Black);
  facts.whiteDiscs = CountDiscs(White);
  const int length = WriteRecord(facts, aids.history, aids.record, sizeof aids.record);
  char name[48];
  RecordFileName(facts.date, name, sizeof name);
  if (platform::WriteWholeFile(name, aids.record, length) != 0) {
    platform::LogLine("the game could not be saved as %s", name);
    ShowNotice("保存できません");
    return;
  }
  platform::LogLine("the game is saved as %s", name);
  ShowNotice(name);
}

engine::Analyst& TheAnalyst() {
  if (!aids.analyst) aids.analyst = std::make_unique<engine::Analyst>(platform::WakePump);
  return *aids.analyst;
}

void AskAnalyst(Request request) {
  aids.request = request;
  aids.asked = Current();
  aids.askedValid = true;
  aids.view.values = engine::MoveValues{};
  TheAnalyst().Ask(
      board.cells, Mover(),
      request == Request::Analysis ? engine::Clock::duration::max() : engine::Clock::duration(kHintBudget));
}

void ShowHint(const engine::MoveValue& best) {
  aids.view.hintShown = true;
  aids.view.hintColumn = best.cell % kBoardSide;
  aids.view.hintRow = best.cell / kBoardSide;
  aids.view.hintValue = best.value;
  aids.view.hintExact = best.exact;
  aids.hintWanted = false;
}

// With the analysis under way the hint is its best move so far; otherwise a search of its own.
void AskForHint() {
  if (!PersonToMove() || MoverCanMove() == 0 || aids.view.hintShown) return;
  aids.hintWanted = true;
  if (aids.request == Request::Analysis && aids.view.values.count > 0) {
    ShowHint(aids.view.values.move[0]);
  } else if (aids.request == Request::None) {
    AskAnalyst(Request::Hint);
  }
}

void SwitchAnalysis() {
  aids.analysisOn = !aids.analysisOn;
  if (aids.analysisOn) {
    TheAnalyst();
    if (PersonToMove() && MoverCanMove() != 0) AskAnalyst(Request::Analysis);
    return;
  }
  if (aids.request != Request::Analysis) return;
  aids.analyst->Cancel();
  aids.request = Request::None;
  aids.view.values = engine::MoveValues{};
  if (aids.hintWanted) AskAnalyst(Request::Hint);
}

void Act(AidAction action) {
  switch (action) {
    case AidAction::None:
      break;
    case AidAction::Help:
      aids.view.helpOpen = true;
      aids.keys.TakeHeldKeys();
      break;
    case AidAction::NextLevel:
      ChangeLevel(1);
      break;
    case AidAction::PreviousLevel:
      ChangeLevel(-1);
      break;
    case AidAction::Undo:
      Undo();
      break;
    case AidAction::Redo:
      Redo();
      break;
    case AidAction::NewGame:
      NewGame();
      break;
    case AidAction::Save:
      Save();
      break;
    case AidAction::Hint:
      AskForHint();
      break;
    case AidAction::Analysis:
      SwitchAnalysis();
      break;
  }
}

// While the help panel is open any key or click closes it and does nothing else. Result: 1 when this
// frame's click must place no disc.
int HelpPanel() {
  if (aids.clickHeld) {
    aids.clickHeld = (platform::GetMouseButtons() & platform::kMouseLeft) != 0;
    if (aids.clickHeld) return 1;
  }
  if (!aids.view.helpOpen) {
    Act(aids.keys.Read(false));
    return aids.view.helpOpen ? 1 : 0;
  }
  aids.keys.Read(true);
  if (aids.keys.AnyPressed() == 0) return 1;
  aids.view.helpOpen = false;
  aids.clickHeld = (platform::GetMouseButtons() & platform::kMouseLeft) != 0;
  return 1;
}

// A new position drops what was shown for the old one and asks the analysis again where it is on.
void FollowPosition() {
  if (aids.askedValid && Same(aids.asked, Current())) return;
  if (aids.request != Request::None) aids.analyst->Cancel();
  aids.request = Request::None;
  aids.askedValid = false;
  aids.view.values = engine::MoveValues{};
  aids.view.hintShown = false;
  aids.hintWanted = false;
  if (aids.analysisOn && PersonToMove() && MoverCanMove() != 0) AskAnalyst(Request::Analysis);
}

void TakeValues() {
  if (aids.request == Request::None || aids.analyst->TakeValues(&aids.taken) == 0) return;
  if (aids.request == Request::Analysis) aids.view.values = aids.taken;
  const bool final = aids.taken.complete || aids.request == Request::Analysis;
  if (aids.hintWanted && final && aids.taken.count > 0) ShowHint(aids.taken.move[0]);
  if (aids.taken.complete && aids.request == Request::Hint) aids.request = Request::None;
}

void FollowAnalyst() {
  if (!aids.analyst) return;
  FollowPosition();
  TakeValues();
  aids.view.analysisShown = aids.analysisOn && aids.request == Request::Analysis;
}

}  // namespace

int RunAidsAtFrameTop() {
  if (modes.NetRole != 0) return 0;
  NotePosition();
  const int clickTaken = HelpPanel();
  FollowAnalyst();
  aids.view.levelName = AgainstComputer() ? kLevelNames[LevelNow()] : "";
  if (aids.view.notice[0] != '\0' && Now() >= aids.noticeEnds) aids.view.notice[0] = '\0';
  aids.seen = Current();
  return clickTaken;
}

void DrawAidsOfFrame() {
  if (modes.NetRole == 0) DrawAids(aids.view);
}

void EndAids() {
  aids.analyst.reset();
}

void ResetAids() {
  aids.analyst.reset();
  aids.keys.Forget();
  aids.view = AidsView{};
  aids.history.Clear();
  aids.seenValid = false;
  aids.clickHeld = false;
  aids.analysisOn = false;
  aids.hintWanted = false;
  aids.request = Request::None;
  aids.askedValid = false;
}

const AidsView& AidsShown() {
  return aids.view;
}
const MoveHistory& AidsMoves() {
  return aids.history;
}
int AnalystMade() {
  return aids.analyst ? 1 : 0;
}
void SetAidsClock(WallClock clock) {
  wallClock = clock;
}

}  // namespace tavolen
