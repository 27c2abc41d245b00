// A fixture that opens the board screen on the headless platform and runs the match loop frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/board_screen.h"
#include "app/game.h"
#include "app/game_state.h"
#include "app/image_set.h"
#include "app/match_loop.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "rules/board.h"

namespace tavolen::testing {

namespace headless = platform::headless;

struct Placed {
  int column;
  int row;
  CellState colour;
};

class BoardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    ResetGameState();
    ASSERT_EQ(StartUp(), 0);
  }

  // Empties the board and puts these discs on it.
  static void Position(std::initializer_list<Placed> discs) {
    board = Board{};
    for (const Placed& disc : discs) board.At(disc.column, disc.row) = disc.colour;
  }

  // Holds the left button with the cursor at (x, y) for the frames that follow.
  static void Hold(int x, int y) {
    headless::Input().mouseButtons = platform::kMouseLeft;
    headless::Input().mouseX = x;
    headless::Input().mouseY = y;
  }
  // Holds the left button over the middle of a cell.
  static void HoldCell(int column, int row) { Hold(84 + 68 * column, 79 + 68 * row); }
  static void Release() { headless::Input().mouseButtons = 0; }

  static void HoldKey(int scanCode, bool held = true) {
    headless::Input().keys[static_cast<unsigned>(scanCode)] = held ? 1 : 0;
  }

  // Answers every question of this kind with answer; the others get the default (No, or OK).
  static void Answer(const std::string& text, int answer) {
    headless::GetHooks().answer = [text, answer](const char*, const char* asked, platform::Buttons buttons) {
      if (text == asked) return answer;
      return buttons == platform::Buttons::Ok ? platform::kIdOk : platform::kIdNo;
    };
  }

  static std::vector<std::string> QuestionTexts() {
    std::vector<std::string> texts;
    for (const auto& question : headless::Questions()) texts.emplace_back(question.text.data());
    return texts;
  }

  // Result: how many pictures with this handle the latest frame drew at (x, y).
  static int PicturesAt(int handle, int x, int y) {
    const platform::DrawList& frame = headless::LastPresented();
    int found = 0;
    for (int i = 0; i < frame.Count(); ++i) {
      const platform::DrawCall& call = frame[i];
      found += call.kind == platform::DrawKind::Picture && call.handle == handle && call.x == x && call.y == y;
    }
    return found;
  }

  // Result: how many pictures with this handle the latest frame drew.
  static int PicturesOf(int handle) {
    const platform::DrawList& frame = headless::LastPresented();
    int found = 0;
    for (int i = 0; i < frame.Count(); ++i) {
      found += frame[i].kind == platform::DrawKind::Picture && frame[i].handle == handle;
    }
    return found;
  }

  // Result: the texts the latest frame drew, in order.
  static std::vector<std::string> Texts() {
    const platform::DrawList& frame = headless::LastPresented();
    std::vector<std::string> texts;
    for (int i = 0; i < frame.Count(); ++i) {
      if (frame[i].kind == platform::DrawKind::Text) texts.emplace_back(frame[i].text);
    }
    return texts;
  }

  static const char* Pass() { return "置ける場所がありません passします"; }
  static const char* PlayAgain() { return "もう一度プレイされますか？"; }
  static const char* Quit() { return "終了しますか？"; }
};

}  // namespace tavolen::testing
