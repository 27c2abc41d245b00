/*
 * Tests the two-player board screen one pass of the match loop at a time. A test sets a position,
 * the held mouse or keys and the answers to the boxes, calls RunFrame, then reads the shared board
 * and match state and what the headless platform recorded: the last presented frame, the questions
 * and the number of presents. RunFrame gives 1 while the loop is to go on and 0 when it ends.
 * TurnCounter names the side to move, 2 for Black at the start and 3 for White next. Input stays
 * held from frame to frame until a test changes it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "board_screen_fixture.h"
#include "platform/input.h"
#include "platform/question.h"

namespace tavolen::testing {
namespace {

using platform::DrawCall;
using platform::DrawKind;

// Sets the fields a plain picture call needs and leaves the others at DrawCall's defaults, because
// the frames are compared as whole calls. The handle is looked up by path, so the expected lists
// don't depend on the order of loading.
DrawCall Picture(const char* path, int x, int y) {
  DrawCall call;
  call.kind = DrawKind::Picture;
  call.handle = headless::PictureHandle(path);
  call.x = x;
  call.y = y;
  return call;
}

DrawCall Text(const char* text, int x, int y, int size) {
  DrawCall call;
  call.kind = DrawKind::Text;
  call.x = x;
  call.y = y;
  call.fontSize = size;
  call.colour = platform::ColourOf(255, 255, 255);
  // strncpy pads with zeros but leaves the last byte of the field alone, so a text that is too
  // long is cut instead of running over the field.
  std::strncpy(call.text, text, sizeof call.text - 1);
  return call;
}

std::string Describe(const DrawCall& call) {
  return std::to_string(static_cast<int>(call.kind)) + " h" + std::to_string(call.handle) + " (" +
         std::to_string(call.x) + "," + std::to_string(call.y) + ") s" + std::to_string(call.fontSize) + " " +
         call.text;
}

// The calls every frame begins with: the clear, then the background and the side panel's pictures.
std::vector<DrawCall> FrameStart(std::vector<DrawCall> rest) {
  // The default DrawCall stands for the clear.
  std::vector<DrawCall> calls = {
      DrawCall{},
      Picture("./pictures/back.png", 0, 0),
      Picture("./pictures/tree.png", 638, 0),
      Picture("./pictures/wt_s.png", 675, 70),
      Picture("./pictures/bk_s.png", 675, 125),
      Picture("./pictures/AI.png", 685, 440),
  };
  calls.insert(calls.end(), rest.begin(), rest.end());
  return calls;
}

// Every call of the opening position's first frame, in order: background and side panel, the four hints,
// no marker, the readout, the discs, the counts.
std::vector<DrawCall> OpeningFrame() {
  // Discs stand at x = 52 + 68 * column and y = 49 + 68 * row, hints at the same x but at y = 49 +
  // 67 * row. So the hint for (2,3) is at (188,250), while a disc there is at (188,253). Hints and
  // discs are each listed column by column, from the top down: the hints are (2,3), (3,2), (4,5)
  // and (5,4).
  return FrameStart({
      Picture("./pictures/shadow.png", 188, 250),
      Picture("./pictures/shadow.png", 256, 183),
      Picture("./pictures/shadow.png", 324, 384),
      Picture("./pictures/shadow.png", 392, 317),
      Text("座標[0,0]", 675, 585, 16),
      Picture("./pictures/wt.png", 256, 253),
      Picture("./pictures/bk.png", 256, 321),
      Picture("./pictures/bk.png", 324, 253),
      Picture("./pictures/wt.png", 324, 321),
      Text("白[2]", 735, 70, 32),
      Text("黒[2]", 735, 125, 32),
  });
}

// The frame after Black's (2,3): White's three hints, the marker on (2,3) before the readout, then the
// discs, which lie over the marker.
std::vector<DrawCall> FrameAfterAMove() {
  // Black's disc on (2,3) turns White's (3,3), which makes four black discs and one white. The
  // readout is the point HoldCell presses for that cell, 84 + 68 * 2 = 220 and 79 + 68 * 3 = 283.
  return FrameStart({
      Picture("./pictures/shadow.png", 188, 183),
      Picture("./pictures/shadow.png", 188, 317),
      Picture("./pictures/shadow.png", 324, 183),
      Picture("./pictures/terget.png", 188, 253),
      Text("座標[220,283]", 675, 585, 16),
      Picture("./pictures/bk.png", 188, 253),
      Picture("./pictures/bk.png", 256, 253),
      Picture("./pictures/bk.png", 256, 321),
      Picture("./pictures/bk.png", 324, 253),
      Picture("./pictures/wt.png", 324, 321),
      Text("白[1]", 735, 70, 32),
      Text("黒[4]", 735, 125, 32),
  });
}

struct ExactFrameCase {
  const char* name;
  std::vector<CellPosition> movesBefore;  // cells clicked, one frame each, before the frame compared
  // A function and not a finished list, so that the picture handles are looked up while the test
  // runs and not when the parameters are built.
  std::vector<DrawCall> (*expected)();
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const ExactFrameCase& c, std::ostream* out) {
  *out << c.name;
}

class ExactFrameTest : public BoardScreenTest, public ::testing::WithParamInterface<ExactFrameCase> {};

// Plays the earlier moves, releases the button and compares one more frame. In AfterAMove the
// click falls in frame 1 and frame 2 is compared, so the marker and the readout must outlast the
// click.
TEST_P(ExactFrameTest, DrawsEveryCallInOrder) {
  const ExactFrameCase& c = GetParam();
  for (const CellPosition& move : c.movesBefore) {
    HoldCell(move.column, move.row);
    ASSERT_EQ(RunFrame(), 1);
  }
  Release();
  ASSERT_EQ(RunFrame(), 1);
  const std::vector<DrawCall> expected = c.expected();
  const platform::DrawList& frame = headless::LastPresented();
  // Asserted first, because the loop below indexes both lists with one counter.
  ASSERT_EQ(frame.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < frame.Count(); ++i) {
    EXPECT_EQ(frame[i], expected[static_cast<unsigned>(i)])
        << "call " << i << ": " << Describe(frame[i]) << " expected "
        << Describe(expected[static_cast<unsigned>(i)]);
  }
  // One present for each frame run and no box, as the side to move has a legal cell in both
  // positions.
  EXPECT_EQ(headless::PresentCount(), static_cast<int>(c.movesBefore.size()) + 1);
  EXPECT_TRUE(headless::Questions().empty());
}

INSTANTIATE_TEST_SUITE_P(Frames, ExactFrameTest,
                         ::testing::Values(ExactFrameCase{"OpeningPosition", {}, OpeningFrame},
                                           ExactFrameCase{"AfterAMove", {{2, 3}}, FrameAfterAMove}),
                         [](const ::testing::TestParamInfo<ExactFrameCase>& p) {
                           return std::string(p.param.name);
                         });

// A click at (x, y) while the cell the mapping gives, or its nearest cell on the board, is legal for Black.
struct ClickCase {
  int x;
  int y;
  int column;  // the cell made legal for the click
  int row;
  bool moves;
};

class ClickBoundsTest : public BoardScreenTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickBoundsTest, OnlyClicksInsideTheBandsOfALegalCellMove) {
  const ClickCase& c = GetParam();
  // White next to the cell and Black beyond it, towards the middle of the board.
  const int step = c.column <= 5 ? 1 : -1;
  // Black on the cell encloses the white disc. From column 0 the pair goes on columns 1 and 2,
  // from column 7 on 6 and 5, so it stays on the board at both edges. The cell is legal in the
  // cases that expect no move too, which leaves the place of the click as the reason.
  Position({{c.column + step, c.row, White}, {c.column + 2 * step, c.row, Black}});
  Hold(c.x, c.y);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(c.column, c.row), c.moves ? Black : Empty);
  // The move takes White's last disc and so ends the game as well. The play-again box counts as
  // declined unless a test answers it, so board and counter keep their values for these checks.
  // Without a move Black still has a legal cell, and no pass raises the counter.
  EXPECT_EQ(match.TurnCounter, c.moves ? 3 : 2);
  // The position is stored for clicks off the board too, such as (-5,-5).
  EXPECT_EQ(match.MouseX, c.x);
  EXPECT_EQ(match.MouseY, c.y);
}

// Column 0 takes x from 51 to 117 and column 7 ends at 593; row 0 takes y from 46 to 112 and row 7
// ends at 584. The cases stand on both sides of these limits. 288 and 283 are the middles of
// column 3 and row 3, so most cases put one coordinate at a time to the test.
INSTANTIATE_TEST_SUITE_P(Bands, ClickBoundsTest,
                         ::testing::Values(ClickCase{50, 283, 0, 3, false}, ClickCase{51, 283, 0, 3, true},
                                           ClickCase{117, 283, 0, 3, true}, ClickCase{118, 283, 1, 3, true},
                                           ClickCase{593, 283, 7, 3, true}, ClickCase{594, 283, 7, 3, false},
                                           ClickCase{288, 45, 3, 0, false}, ClickCase{288, 46, 3, 0, true},
                                           ClickCase{288, 112, 3, 0, true}, ClickCase{288, 113, 3, 1, true},
                                           ClickCase{288, 584, 3, 7, true}, ClickCase{288, 585, 3, 7, false},
                                           ClickCase{288, 588, 3, 7, false}, ClickCase{-5, -5, 0, 0, false},
                                           ClickCase{900, 700, 7, 7, false}));

TEST_F(BoardScreenTest, ReadoutFollowsTheHeldButtonButNoMoveWithoutOutflanking) {
  ASSERT_EQ(RunFrame(), 1);
  HoldCell(3, 3);  // occupied
  ASSERT_EQ(RunFrame(), 1);
  HoldCell(0, 0);  // empty, outflanks nothing
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 2);
  EXPECT_EQ(board.At(0, 0), Empty);
  EXPECT_EQ(Texts().front(), "座標[84,79]");
  Release();
  // Set directly, so that the mouse moves while the button is up.
  headless::Input().mouseX = 500;
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(Texts().front(), "座標[84,79]") << "the position is read only while the button is down";
}

TEST_F(BoardScreenTest, HeldButtonMakesAtMostOneMovePerFrame) {
  HoldCell(2, 3);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(2, 3), Black);
  EXPECT_EQ(board.At(3, 3), Black);
  // A copy, since the next frame works on the shared board itself.
  const Board afterFirst = board;
  ASSERT_EQ(RunFrame(), 1);  // the same cell is occupied now: nothing more happens
  EXPECT_EQ(board.cells, afterFirst.cells);
  EXPECT_EQ(match.TurnCounter, 3);
  // White on (2,2) encloses (3,3), black since the first move, with its own disc on (4,4).
  HoldCell(2, 2);  // legal for White now
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(2, 2), White);
  EXPECT_EQ(match.TurnCounter, 4);
}

TEST_F(BoardScreenTest, MoveIsDrawnWithTheMarkerInItsOwnFrame) {
  HoldCell(4, 5);
  ASSERT_EQ(RunFrame(), 1);
  const int marker = headless::PictureHandle("./pictures/terget.png");
  // Marker and disc share one place, (324,389) for the cell (4,5). The move also turns (4,4), so
  // the counts in this frame are already 1 and 4.
  EXPECT_EQ(PicturesAt(marker, 52 + 68 * 4, 49 + 68 * 5), 1);
  EXPECT_EQ(PicturesAt(headless::PictureHandle("./pictures/bk.png"), 52 + 68 * 4, 49 + 68 * 5), 1);
  EXPECT_EQ(Texts()[1], "白[1]");
  EXPECT_EQ(Texts()[2], "黒[4]");
}

TEST_F(BoardScreenTest, MoveIntoTheTopLeftCornerShowsNoMarker) {
  // Black on (0,0) turns (1,1). The discs on (5,5) and (6,6) leave White a disc and a move on
  // (7,7), so the game goes on after the corner.
  Position({{1, 1, White}, {2, 2, Black}, {5, 5, White}, {6, 6, Black}});
  HoldCell(0, 0);
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(board.At(0, 0), Black);
  const int marker = headless::PictureHandle("./pictures/terget.png");
  EXPECT_EQ(PicturesOf(marker), 0);
  Position({{0, 0, Black}, {5, 5, Black}, {6, 6, White}});  // White to move, legal at (4,4)
  // White on (4,4) turns (5,5) against its disc on (6,6), and the marker is back for a cell other
  // than the corner.
  HoldCell(4, 4);
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(board.At(4, 4), White);
  EXPECT_EQ(PicturesAt(marker, 52 + 68 * 4, 49 + 68 * 4), 1);
}

TEST_F(BoardScreenTest, SideWithoutMovesPassesAfterThePresentedFrame) {
  Position({{0, 0, White}, {1, 0, Black}});  // Black cannot move, White can at (2,0)
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(QuestionTexts(), std::vector<std::string>{Pass()});
  EXPECT_EQ(headless::Questions()[0].frame, 1) << "the box comes after the frame is presented";
  EXPECT_EQ(headless::Questions()[0].buttons, platform::Buttons::Ok);
  // The pass box is answered OK unless a test says otherwise, and that answer moves the turn on by
  // one.
  EXPECT_EQ(match.TurnCounter, 3);
  EXPECT_EQ(match.MovesFound, 0) << "kept into the next frame";
  EXPECT_EQ(match.OpponentMoves, 1) << "kept into the next frame";

  ASSERT_EQ(RunFrame(), 1);  // White to move now: its hint is shown, no second box
  EXPECT_EQ(PicturesAt(headless::PictureHandle("./pictures/shadow.png"), 52 + 68 * 2, 49), 1);
  EXPECT_EQ(headless::Questions().size(), 1u);
  EXPECT_EQ(match.MovesFound, 0);
  EXPECT_EQ(match.OpponentMoves, 0);
}

TEST_F(BoardScreenTest, PassBoxAnsweredOtherwisePassesNothingAndComesAgain) {
  Position({{0, 0, White}, {1, 0, Black}});
  // 0 is an answer other than OK. The turn stays with Black, so the second frame finds no move
  // again and asks again.
  Answer(Pass(), 0);
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 2);
  EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{Pass(), Pass()}));
}

TEST_F(BoardScreenTest, GameEndsInTheFrameThatFillsTheBoard) {
  // Black on (7,7) turns the six white discs from (1,1) to (6,6) against its disc on (0,0). That
  // gives Black 2 + 6 = 8 and leaves White 64 - 8 = 56.
  board.cells.fill(White);
  board.At(0, 0) = Black;
  board.At(7, 7) = Empty;
  HoldCell(7, 7);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(QuestionTexts(), std::vector<std::string>{PlayAgain()});
  EXPECT_EQ(headless::Questions()[0].frame, 1);
  EXPECT_EQ(Texts()[1], "白[56]");
  EXPECT_EQ(Texts()[2], "黒[8]");
  // Declined: the next pass clears once more and ends without presenting.
  EXPECT_EQ(RunFrame(), 0);
  EXPECT_EQ(headless::PresentCount(), 1);
}

TEST_F(BoardScreenTest, GameEndsWhenNeitherSideCanMove) {
  // Neither disc can be enclosed, so the play-again box comes without a pass box before it. The
  // frame still counts as run: RunFrame gives 1, and KeepRunning at 0 ends the loop at the next
  // pass.
  Position({{0, 0, White}, {7, 7, Black}});
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(QuestionTexts(), std::vector<std::string>{PlayAgain()});
  EXPECT_EQ(match.KeepRunning, 0);
}

TEST_F(BoardScreenTest, GameEndsWhenAColourHasNoDiscsLeft) {
  Position({{0, 0, White}, {1, 0, Black}});
  // The turn is Black's until this line hands it over; White on (2,0) then encloses (1,0).
  match.TurnCounter = 3;  // White to move takes Black's only disc
  HoldCell(2, 0);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(board.At(1, 0), White);
  EXPECT_EQ(QuestionTexts(), std::vector<std::string>{PlayAgain()});
}

TEST_F(BoardScreenTest, PlayAgainYesStartsOverAndKeepsTheReadout) {
  Position({{0, 0, White}, {7, 7, Black}});  // neither side can move
  // A last move that would show a marker, so its absence below proves that starting over clears
  // it.
  match.LastMove = CellPosition{7, 7};
  Hold(300, 600);  // outside the board: only the readout changes
  Answer(PlayAgain(), platform::kIdYes);
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(QuestionTexts(), std::vector<std::string>{PlayAgain()});
  Release();
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(match.TurnCounter, 2);
  EXPECT_EQ(match.KeepRunning, 1);
  EXPECT_EQ(PicturesOf(headless::PictureHandle("./pictures/terget.png")), 0);
  EXPECT_EQ(PicturesOf(headless::PictureHandle("./pictures/shadow.png")), 4);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"座標[300,600]", "白[2]", "黒[2]"}));
}

TEST_F(BoardScreenTest, QuitBoxYesEndsTheLoopAtTheNextPass) {
  HoldKey(platform::kKeyEscape);
  Answer(Quit(), platform::kIdYes);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(QuestionTexts(), std::vector<std::string>{Quit()});
  // Yes doesn't cut the frame short: it has been presented, and the next pass ends without
  // presenting another.
  EXPECT_EQ(RunFrame(), 0);
  EXPECT_EQ(headless::PresentCount(), 1);
}

TEST_F(BoardScreenTest, QuitBoxComesEveryFrameEscIsHeldAndNoGoesOn) {
  HoldKey(platform::kKeyEscape);
  ASSERT_EQ(RunFrame(), 1);
  ASSERT_EQ(RunFrame(), 1);
  HoldKey(platform::kKeyEscape, false);
  ASSERT_EQ(RunFrame(), 1);
  // Two frames with Esc down give two boxes and the third, with the key up, gives none. A quit box
  // the test leaves unanswered doesn't count as yes.
  EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{Quit(), Quit()}));
  EXPECT_EQ(match.KeepRunning, 1);
}

// Both boxes come in one frame, play-again first. Declining that one alone would end the loop at
// the next pass, but the quit box is answered later and its no keeps the loop running. The game is
// still over, so the next frame asks to play again.
TEST_F(BoardScreenTest, QuitNoOverridesADeclinedPlayAgain) {
  Position({{0, 0, White}, {7, 7, Black}});  // game over at once
  HoldKey(platform::kKeyEscape);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{PlayAgain(), Quit()}));
  HoldKey(platform::kKeyEscape, false);
  ASSERT_EQ(RunFrame(), 1);
  EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{PlayAgain(), Quit(), PlayAgain()}));
}

TEST_F(BoardScreenTest, ClosingTheWindowEndsTheLoopAtTheEndOfTheFrame) {
  ASSERT_EQ(RunFrame(), 1);
  headless::CloseWindow();
  HoldCell(2, 3);
  EXPECT_EQ(RunFrame(), 0);
  EXPECT_EQ(board.At(2, 3), Black) << "the frame in progress still runs to its end";
  EXPECT_EQ(headless::PresentCount(), 2);
  EXPECT_TRUE(headless::Questions().empty());
}

TEST_F(BoardScreenTest, LoopDoesNotRunWhenTheWindowIsAlreadyClosed) {
  headless::CloseWindow();
  RunMatchLoop();
  EXPECT_EQ(headless::PresentCount(), 0);
}

TEST_F(BoardScreenTest, FailedClearEndsTheLoop) {
  headless::Options options;
  options.clearFails = true;
  // The reset brings in the failing clear and undoes the fixture's start, so the kit is started
  // again before the frame.
  headless::Reset(options);
  ASSERT_EQ(platform::StartKit(), 0);
  EXPECT_EQ(RunFrame(), 0);
  EXPECT_EQ(headless::PresentCount(), 0);
}

TEST_F(BoardScreenTest, TwoPeoplePlayAWholeGameToThePlayAgainBox) {
  // Each frame the mouse holds the first legal cell of the side to move; passes are answered OK.
  int frames = 0;
  while (headless::Questions().empty() ||
         std::string(headless::Questions().back().text.data()) != PlayAgain()) {
    // At most 60 moves fit, as four of the 64 cells start filled. 200 leaves room for passes and
    // stops a game that doesn't end.
    ASSERT_LT(++frames, 200);
    bool held = false;
    for (int column = 0; column < 8 && !held; ++column) {
      for (int row = 0; row < 8 && !held; ++row) {
        // The side comes from TurnCounter, so the search follows passes without keeping a turn of
        // its own.
        if (board.At(column, row) == Empty && IsLegalMove(column, row, match.TurnCounter) != 0) {
          HoldCell(column, row);
          held = true;
        }
      }
    }
    // Without this the mouse would still hold the cell of an earlier frame.
    if (!held) Release();
    ASSERT_EQ(RunFrame(), 1);
  }
  EXPECT_EQ(RunFrame(), 0);
  const int discs = CountDiscs(Black) + CountDiscs(White);
  EXPECT_GT(discs, 4);
  EXPECT_EQ(match.KeepRunning, 0);
}

}  // namespace
}  // namespace tavolen::testing
