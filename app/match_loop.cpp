#include "app/match_loop.h"

#include <cstdio>

#include "app/board_screen.h"
#include "app/engine_opponent.h"
#include "app/game_state.h"
#include "app/player_aids.h"
#include "net/network_match.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/question.h"
#include "rules/candidates.h"
#include "rules/computer.h"

namespace tavolen {
namespace {

constexpr const char* kCaption = "確認";
constexpr const char* kPlayAgainText = "もう一度プレイされますか？";
constexpr const char* kPassText = "置ける場所がありません passします";
constexpr const char* kQuitText = "終了しますか？";

CellState ColourToMove() {
  return ColourOfTurn(match.TurnCounter);
}

void DrawFixedImages() {
  platform::DrawPicture(0, 0, images.back);
  platform::DrawPicture(638, 0, images.tree);
  platform::DrawPicture(675, 70, images.whiteSmall);
  platform::DrawPicture(675, 125, images.blackSmall);
  platform::DrawPicture(685, 440, images.emblem);
}

// Draws a hint on every legal cell of the side to move and lists it as a candidate.
void ScanHints() {
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) != Empty || IsLegalMove(column, row, match.TurnCounter) == 0) continue;
      platform::DrawPicture(screen::CellX(column), screen::HintY(row), images.shadow);
      AppendCandidate(column, row);
      ++match.MovesFound;
    }
  }
}

// Places the mover's disc after ExecuteMove has turned the outflanked lines, and passes the turn.
void PlaceDisc(int column, int row) {
  board.At(column, row) = ColourToMove();
  ++match.TurnCounter;
}

// In a network match a click may only play the local colour: the remote colour's moves come from the
// peer, also on the server's first turns, after a pass and after a new game. Against the engine a click
// may not play the computer's colour either: its move comes from the search. (The random player keeps
// the click open on its turn, as it always was.)
void OpenInputForLocalTurn() {
  if (modes.NetRole != 0) match.InputOpen = ColourToMove() != modes.NetRole ? 1 : 0;
  if (modes.ComEnabled == 1 && EngineOpponentActive() != 0) {
    match.InputOpen = ColourToMove() != modes.ComColor ? 1 : 0;
  }
}

void SendLocalMove(int column, int row) {
  if (modes.NetRole == 2) {
    ClientSendMove(column, row);
    match.InputOpen = 0;
  }
  if (modes.NetRole == 1) {
    ServerSendMove(column, row);
    match.InputOpen = 0;
  }
}

// clickTaken: the player's aids have taken this frame's click (it closed their help panel).
void HandleLocalClick(int clickTaken) {
  OpenInputForLocalTurn();
  if (clickTaken != 0) return;
  if ((platform::GetMouseButtons() & platform::kMouseLeft) == 0 || match.InputOpen != 1) return;
  platform::GetMousePosition(&match.MouseX, &match.MouseY);
  if (screen::ClickOnBoard(match.MouseX, match.MouseY) == 0) return;
  const int column = screen::ColumnAt(match.MouseX);
  const int row = screen::RowAt(match.MouseY);
  if (board.At(column, row) != Empty || ExecuteMove(column, row, match.TurnCounter) == 0) return;
  PlaceDisc(column, row);
  match.LastMove = CellPosition{column, row};
  match.ComMayMove = 0;
  ClearCandidates();
  SendLocalMove(column, row);
}

void PlayComputerMove(int column, int row) {
  match.LastMove = CellPosition{column, row};
  ExecuteMove(column, row, match.TurnCounter);
  PlaceDisc(column, row);
  ClearCandidates();
}

// Result: 1 when (column, row) is in the CandidateList: a legal move of the side to move, found by the
// hint scans of this position.
int Listed(int column, int row) {
  for (int i = 0; i < candidates.count; ++i) {
    const auto entry = static_cast<unsigned>(i);
    if (candidates.column[entry] == column && candidates.row[entry] == row) return 1;
  }
  return 0;
}

// Result: 1 when the engine's move for this position was ready and has been played, else 0. A move that
// is not legal here is never played: the random player's choice stands in for it.
int PlayEngineMove() {
  int column = -1;
  int row = -1;
  if (TakeEngineMove(ColourToMove(), &column, &row) == 0) return 0;
  if (Listed(column, row) == 0) {
    platform::LogLine("the engine's move (%d, %d) is not legal here; a random legal move is played instead",
                      column, row);
    const auto index = static_cast<unsigned>(ChooseComputerMove());
    column = candidates.column[index];
    row = candidates.row[index];
  }
  PlayComputerMove(column, row);
  return 1;
}

// Against the engine: its search is asked for as soon as the computer's colour is to move (also in the
// frame of the person's move), and its move is played at the first computer-move point after it is
// ready at which the random player could have moved: never in the first frame, nor in the frame of the
// person's move.
void EngineMovePoint() {
  if (modes.ComEnabled != 1 || modes.ComColor != ColourToMove()) return;
  if (match.ComMayMove == 1 && match.MovesFound != 0 && PlayEngineMove() != 0) return;
  AskEngine(ColourToMove());
}

void ComputerMovePoint() {
  if (EngineOpponentActive() != 0) {
    EngineMovePoint();
    return;
  }
  if (modes.ComEnabled != 1 || match.MovesFound == 0 || modes.ComColor != ColourToMove() ||
      match.ComMayMove != 1) {
    return;
  }
  const auto index = static_cast<unsigned>(ChooseComputerMove());
  PlayComputerMove(candidates.column[index], candidates.row[index]);
}

void NetworkReceivePoint() {
  if (modes.NetRole == 0 || modes.NetRole != ColourToMove()) return;
  RemoteMove move{};
  const int arrived = modes.NetRole == 2 ? ClientPollMove(&move) : ServerPollMove(&move);
  if (arrived == 0) return;
  match.LastMove = CellPosition{move.column, move.row};
  ExecuteMove(move.column, move.row, match.TurnCounter);
  PlaceDisc(move.column, move.row);
  match.InputOpen = 1;
}

void DrawLastMoveMarker() {
  const CellPosition last = match.LastMove;
  if (last.column == 0 && last.row == 0) return;
  platform::DrawPicture(screen::CellX(last.column), screen::DiscY(last.row), images.target);
}

void DrawCoordinateReadout() {
  char text[48];
  std::snprintf(text, sizeof text, "座標[%d,%d]", match.MouseX, match.MouseY);
  platform::DrawText(675, 585, text, whiteText);
}

// Draws every disc and counts both colours.
void DrawDiscs() {
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      const CellState cell = board.At(column, row);
      if (cell <= 0) continue;
      const bool black = cell % 2 == 1;
      platform::DrawPicture(screen::CellX(column), screen::DiscY(row), black ? images.black : images.white);
      ++(black ? match.BlackCount : match.WhiteCount);
    }
  }
}

void DrawCounts() {
  char text[32];
  platform::SetFontSize(32);
  std::snprintf(text, sizeof text, "白[%d]", match.WhiteCount);
  platform::DrawText(735, 70, text, whiteText);
  std::snprintf(text, sizeof text, "黒[%d]", match.BlackCount);
  platform::DrawText(735, 125, text, whiteText);
  platform::SetFontSize(16);
}

// Counts the other side's legal moves when the side to move has none.
void CountOpponentMoves() {
  if (match.MovesFound != 0) return;
  for (int column = 0; column < kBoardSide; ++column) {
    for (int row = 0; row < kBoardSide; ++row) {
      if (board.At(column, row) == Empty && IsLegalMove(column, row, match.TurnCounter + 1) != 0) {
        ++match.OpponentMoves;
      }
    }
  }
}

// Result: 1 when the board is full, a colour has no discs, or neither side can move.
int GameOver() {
  const int discs = match.WhiteCount + match.BlackCount;
  return discs == kCellCount || match.WhiteCount == 0 || match.BlackCount == 0 ||
         (match.MovesFound == 0 && match.OpponentMoves == 0);
}

void StartNewGame() {
  ResetBoard();
  match.LastMove = CellPosition{};
  match.TurnCounter = 2;
  match.KeepRunning = 1;
}

void EndTest() {
  if (GameOver() == 0) return;
  if (platform::AskQuestion(kCaption, kPlayAgainText, platform::Buttons::YesNo) == platform::kIdYes) {
    StartNewGame();
  } else {
    match.KeepRunning = 0;
  }
}

// Result: 1 when the side to move has no legal move while the other side has and the game goes on.
int MustPass() {
  const int discs = match.WhiteCount + match.BlackCount;
  return match.MovesFound == 0 && match.OpponentMoves != 0 && discs != kCellCount && match.WhiteCount != 0 &&
         match.BlackCount != 0;
}

void PassTest() {
  if (MustPass() == 0) {
    match.MovesFound = 0;
    match.OpponentMoves = 0;
    return;
  }
  if (platform::AskQuestion(kCaption, kPassText, platform::Buttons::Ok) == platform::kIdOk) {
    ++match.TurnCounter;
  }
}

void QuitTest() {
  if (platform::CheckKey(platform::kKeyEscape) == 0) return;
  const int answer = platform::AskQuestion(kCaption, kQuitText, platform::Buttons::YesNo);
  match.KeepRunning = answer == platform::kIdYes ? 0 : 1;
}

}  // namespace

int RunFrame() {
  if (platform::ClearScreen() != 0 || match.KeepRunning == 0) return 0;
  // The player's aids are reached at two points: their keys act here, before the hint scan, so that the
  // whole frame shows the position they leave; what they show is drawn over the discs and the counts.
  const int clickTaken = RunAidsAtFrameTop();
  DrawFixedImages();
  match.WhiteCount = 0;
  match.BlackCount = 0;
  ScanHints();
  HandleLocalClick(clickTaken);
  ComputerMovePoint();
  NetworkReceivePoint();
  DrawLastMoveMarker();
  DrawCoordinateReadout();
  DrawDiscs();
  DrawCounts();
  DrawAidsOfFrame();
  CountOpponentMoves();
  platform::Present();
  EndTest();
  PassTest();
  QuitTest();
  match.ComMayMove = 1;
  return platform::ProcessMessage() == 0 ? 1 : 0;
}

void RunMatchLoop() {
  if (platform::ProcessMessage() != 0) return;
  while (RunFrame() != 0) {
  }
  EndAids();
}

}  // namespace tavolen
