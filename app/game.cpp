/*
 * Holds the program's shared state and takes one run from opening the window to closing it.
 * RunGame calls StartUp, repeats TitleMenu until it returns 0, plays the match and shuts down. The
 * fields of modes then decide whether an engine is started and which side of a connection has to
 * be closed.
 */
#include "app/game.h"

#include "app/aid_pictures.h"
#include "app/engine_opponent.h"
#include "app/game_state.h"
#include "app/image_set.h"
#include "app/match_loop.h"
#include "app/menus.h"
#include "app/player_aids.h"
#include "net/network_match.h"
#include "platform/draw.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/port_mapping.h"
#include "rules/candidates.h"

namespace tavolen {

ModeFlags modes;
MatchState match;
ImageSet images;
platform::Colour whiteText = 0;

void ResetGameState() {
  ResetAids();
  // Joins the search thread if there is one, before the board is replaced below.
  StopEngineOpponent();
  modes = ModeFlags{};
  match = MatchState{};
  images = ImageSet{};
  ForgetAidPictures();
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
    // From here on the kit is running, so a failure has to close it; the return above comes before
    // that point.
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

// The connection is dealt with first, while the kit is still up. With any NetRole other than 1 or
// 2, just the kit is closed.
void ShutDown() {
  if (modes.NetRole == 2) CloseClientConnection();
  if (modes.NetRole == 1) {
    platform::EndPortMapping();  // the router deletes the forwarding while the client goes
    WaitForDisconnect();
    platform::FinishPortMapping();
  }
  platform::ShutdownKit();
}

}  // namespace

namespace {

// The engine's player and thread are made only for a match against the computer at an engine level.
void PlayTheMatch(const ComputerStrength& computer) {
  if (modes.ComEnabled == 1 && computer.engine) StartEngineOpponent(computer.level);
  RunMatchLoop();
  // Without an engine there is no thread to end and nothing to log.
  if (EngineOpponentActive() == 0) return;
  const long long microseconds = StopEngineOpponent();
  // Microseconds become milliseconds with three decimals: 1500 is logged as 1.500 ms.
  platform::LogLine("the computer's search stopped and its thread ended in %.3f ms",
                    static_cast<double>(microseconds) / 1000.0);
}

}  // namespace

int RunGame(const ComputerStrength& computer) {
  if (StartUp() != 0) return -1;
  if (computer.named) platform::LogLine("computer: %s", NameOfStrength(computer));
  while (TitleMenu() != 0) {
  }
  PlayTheMatch(computer);
  ShutDown();
  return 0;
}

}  // namespace tavolen
