#include "app/game.h"

#include "app/game_state.h"
#include "app/image_set.h"
#include "app/match_loop.h"
#include "app/menus.h"
#include "net/network_match.h"
#include "platform/draw.h"
#include "platform/kit.h"
#include "rules/candidates.h"

namespace tavolen {

ModeFlags modes;
MatchState match;
ImageSet images;
platform::Colour whiteText = 0;

void ResetGameState() {
  modes = ModeFlags{};
  match = MatchState{};
  images = ImageSet{};
  whiteText = 0;
  board = Board{};
  ClearCandidates();
  ResetMenus();
  ResetNetworkMatch();
}

int StartUp() {
  platform::ChooseWindowedMode(1);
  platform::SetWindowTitle("Tavolen");
  if (platform::StartKit() == -1) return -1;
  if (platform::SelectBackScreen() != 0) {
    platform::ShutdownKit();
    return -1;
  }
  platform::SetScreenMode(840, 640, 16, 60);
  platform::ShowMouseCursor(1);
  whiteText = platform::ColourOf(255, 255, 255);
  ResetBoard();
  match.LastMove = CellPosition{};
  LoadImageSet();
  return 0;
}

namespace {

void ShutDown() {
  if (modes.NetRole == 2) CloseClientConnection();
  if (modes.NetRole == 1) WaitForDisconnect();
  platform::ShutdownKit();
}

}  // namespace

int RunGame() {
  if (StartUp() != 0) return -1;
  while (TitleMenu() != 0) {
  }
  RunMatchLoop();
  ShutDown();
  return 0;
}

}  // namespace tavolen
