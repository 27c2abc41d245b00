/*
 * Plays the part of the user by writing the headless platform's input state and answering its
 * question boxes through a hook. The mouse state stays as set until the next call changes it, so a
 * frame without a move needs an explicit release. The same seed and the same positions give the
 * same clicks.
 */
#include "bench/frame_script.h"

#include <cstring>

#include "app/game.h"
#include "app/game_state.h"
#include "app/image_set.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "rules/board.h"

namespace tavolen::bench {
namespace {

namespace headless = platform::headless;

// Compared byte for byte with the box's text; a differing wording would be counted as other and
// answered No.
constexpr const char* kPlayAgainText = "もう一度プレイされますか？";
constexpr const char* kPassText = "置ける場所がありません passします";

// The part of a cell that a click at any of its points reaches (a 60-pixel square inside the cell).
constexpr int kClickInset = 4;
constexpr int kClickSpan = 60;

void Hold(int x, int y) {
  headless::InputState& input = headless::Input();
  input.mouseButtons = platform::kMouseLeft;
  input.mouseX = x;
  input.mouseY = y;
}

}  // namespace

void OpenBoardScreen() {
  headless::Reset();
  ResetGameState();
  StartUp();
}

void AnswerQuestionsToPlayOn(QuestionTally* tally) {
  // The hook keeps the pointer, so the tally must outlive every question asked.
  headless::GetHooks().answer = [tally](const char*, const char* text, platform::Buttons) {
    if (std::strcmp(text, kPlayAgainText) == 0) {
      ++tally->playAgain;
      return platform::kIdYes;
    }
    if (std::strcmp(text, kPassText) == 0) {
      ++tally->pass;
      return platform::kIdOk;
    }
    ++tally->other;
    return platform::kIdNo;
  };
}

void HoldRandomLegalCell(Random& random) {
  CellList legal{};
  const int count = ListLegalCells(match.TurnCounter, legal);
  if (count == 0) {
    ReleaseMouse();
    return;
  }
  const Cell cell = legal[static_cast<unsigned>(random.Below(count))];
  // Cells are 68 pixels apart: column 2 starts at 186, so x falls in 190 to 249.
  Hold(50 + 68 * cell.column + kClickInset + random.Below(kClickSpan),
       45 + 68 * cell.row + kClickInset + random.Below(kClickSpan));
}

void HoldBesideBoard(Random& random) {
  // Eight columns end at 50 + 68 * 8 = 594, left of every x chosen here.
  Hold(600 + random.Below(240), random.Below(640));
}

void ReleaseMouse() {
  headless::Input().mouseButtons = 0;
}

void ScriptBusyFrame(Random& random) {
  switch (random.Below(8)) {
    case 0:
      ReleaseMouse();
      break;
    case 1:
      HoldBesideBoard(random);
      break;
    default:
      HoldRandomLegalCell(random);
  }
}

}  // namespace tavolen::bench
