// Whole runs of the game on the headless platform, from the title screen to the end, compared frame by
// frame with runs recorded in tests/data/unchanged_game/: every presented frame's draw calls and every
// question with its answer. The players are scripts that choose their cells from the position, and the
// random player's clock is a counter, so a run is the same each time. The recordings were made before the
// player's aids existed: with none of their keys pressed the game must draw exactly what it drew then.
//
// TAVOLEN_RECORD_UNCHANGED_GAME=1 in the environment writes the recordings anew instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine_opponent.h"
#include "app/game.h"
#include "app/game_state.h"
#include "app/player_aids.h"
#include "menu_script.h"
#include "net/match_state.h"
#include "net/move_message.h"
#include "net/network_match.h"
#include "platform/draw_list.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/question.h"
#include "rules/board.h"
#include "rules/computer.h"
#include "tests/net/loopback.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

namespace headless = platform::headless;

// The board screen's pictures by the short names the recordings use.
const char* const kPictureNames[][2] = {
    {"./pictures/back.png", "back"},  {"./pictures/tree.png", "tree"}, {"./pictures/wt_s.png", "wt_s"},
    {"./pictures/bk_s.png", "bk_s"},  {"./pictures/AI.png", "AI"},     {"./pictures/terget.png", "terget"},
    {"./pictures/wt.png", "wt"},      {"./pictures/bk.png", "bk"},     {"./pictures/shadow.png", "shadow"},
    {"./pictures/title.png", "title"}};

std::string PictureName(int handle) {
  for (const auto& picture : kPictureNames) {
    if (headless::PictureHandle(picture[0]) == handle) return picture[1];
  }
  return "handle" + std::to_string(handle);
}

// One frame as one line: its calls in order, consecutive pictures of the same handle run together
// ("bk 52,49 52,117"), texts as 'text'@x,y/size#colour.
std::string FrameLine(const platform::DrawList& frame) {
  std::ostringstream line;
  int lastPicture = -2;
  for (int i = 0; i < frame.Count(); ++i) {
    const platform::DrawCall& call = frame[i];
    const bool picture = call.kind == platform::DrawKind::Picture;
    if (picture && call.handle == lastPicture) {
      line << ' ' << call.x << ',' << call.y;
      continue;
    }
    lastPicture = picture ? call.handle : -2;
    if (i > 0) line << " | ";
    switch (call.kind) {
      case platform::DrawKind::Clear:
        line << "clear";
        break;
      case platform::DrawKind::Picture:
        line << PictureName(call.handle) << ' ' << call.x << ',' << call.y;
        break;
      case platform::DrawKind::Stretched:
        line << PictureName(call.handle) << " stretched " << call.x << ',' << call.y << ',' << call.right
             << ',' << call.bottom;
        break;
      case platform::DrawKind::Text:
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06x", static_cast<unsigned>(call.colour));
        line << '\'' << call.text << "'@" << call.x << ',' << call.y << '/' << call.fontSize << '#' << colour;
        break;
    }
  }
  if (frame.Dropped() != 0) line << " | dropped " << frame.Dropped();
  return line.str();
}

// Result: the threads of this process now (Linux); 0 where that cannot be read.
int ThreadCount() {
#ifdef __linux__
  int threads = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++threads;
  }
  return threads;
#else
  return 0;
#endif
}

// How a scripted player picks its move: the legal cell number (moves made * step + offset) modulo their
// count, in scan order, so that the games wander and meet passes.
struct Picker {
  int step = 1;
  int offset = 0;
};

struct Script {
  const char* name;
  std::vector<KeySet> menuKeys;  // title screen and menus
  bool personPlaysBlack = true;  // HUMAN VS COM: the person's colour
  bool againstComputer = false;
  Picker picker;
  std::vector<int> playAgainAnswers;  // in order; the last one repeats
  std::vector<int> quitAnswers;
  std::vector<int> escapeFrames;  // board frames (counted from the first) after which Esc is held
  bool network = false;           // "Net Battle" as the client: a raw socket on loopback plays White
};

void PrintTo(const Script& script, std::ostream* out) {
  *out << script.name;
}

constexpr int kFrameLimit = 1000;
constexpr int kYes = platform::kIdYes;
constexpr int kNo = platform::kIdNo;

// Plays one scripted run and records it.
class ScriptedRun {
 public:
  explicit ScriptedRun(const Script& script) : script_(script) {}

  // Runs the game from start-up to shutdown. Result: the recording, one line per frame and per question.
  std::string Play() {
    headless::Reset();
    ResetGameState();
    fakeSeconds = 0;
    SetComputerClock(TickingClock);
    ScriptKeys(script_.menuKeys);
    headless::GetHooks().afterPresent = [this](int present) { AfterPresent(present); };
    headless::GetHooks().answer = [this](const char* caption, const char* text, platform::Buttons buttons) {
      return Answer(caption, text, buttons);
    };
    std::unique_ptr<ScratchWorkingDirectory> folder;
    if (script_.network) {
      folder = std::make_unique<ScratchWorkingDirectory>();
      folder->WriteFile("IP.dat", "127.0.0.1\r\n");
      listener_ = PeerSocket::Listen();
      SetMatchPort(listener_.Port());
    }
    threadsAtStart_ = ThreadCount();
    exitCode_ = RunGame();
    SetComputerClock(nullptr);
    peer_ = PeerSocket();
    listener_ = PeerSocket();
    ResetNetworkMatch();
    return record_.str();
  }

  int exitCode() const { return exitCode_; }
  int boardFrames() const { return boardFrames_; }
  int passes() const { return passes_; }
  // Result: the board frames after which the engine's player or the analysis' worker existed, or the
  // process had more threads than at its start.
  int framesWithEngine() const { return framesWithEngine_; }
  // Result: the bytes the far end of a network match took off the wire.
  int peerBytes() const { return received_; }

 private:
  static inline std::int64_t fakeSeconds = 0;
  static std::int64_t TickingClock() { return ++fakeSeconds; }

  void AfterPresent(int present) {
    const std::string line = FrameLine(headless::LastPresented());
    if (line == lastLine_) {
      record_ << "frame " << present << " as before\n";
    } else {
      record_ << "frame " << present << ": " << line << '\n';
    }
    lastLine_ = line;
    if (!IsBoardFrame()) return;
    ++boardFrames_;
    if (boardFrames_ == kFrameLimit) headless::CloseWindow();  // a stuck run ends and fails
    if (script_.network) ServePeer();
    if (EngineOpponentActive() != 0 || AnalystMade() != 0 || ThreadCount() != threadsAtStart_) {
      ++framesWithEngine_;
    }
    ScriptNextFrame();
  }

  static bool IsBoardFrame() {
    const platform::DrawList& frame = headless::LastPresented();
    return frame.Count() > 1 && frame[1].kind == platform::DrawKind::Picture &&
           frame[1].handle == headless::PictureHandle("./pictures/back.png");
  }

  // The far end of a network match: it takes each of the client's moves off the wire once the click has
  // placed it, and answers White's move (the script's pick) once its turn has come, waiting until the
  // bytes have reached the client's layer, so that the client finds them in its next frame.
  void ServePeer() {
    if (sentCell_ >= 0 && board.cells[static_cast<unsigned>(sentCell_)] == Black) {
      if (!peer_.IsOpen()) peer_ = listener_.Accept();
      received_ += static_cast<int>(peer_.Read(21).size());
      sentCell_ = -1;
    }
    if (ColourOfTurn(match.TurnCounter) != White || answeredTurn_ == match.TurnCounter || !peer_.IsOpen())
      return;
    const int cell = PickedCell();
    if (cell < 0) return;
    answeredTurn_ = match.TurnCounter;
    const auto message = EncodeMoveMessage(cell / kBoardSide, cell % kBoardSide);
    peer_.Send(Frame(Bytes(message.begin(), message.end())));
    const int handle = net_detail::ClientState().handle;
    ServiceUntil([handle] { return platform::GetNetWorkDataLength(handle) >= kMoveMessageSize; });
  }

  // Result: the script's pick among the legal cells of the side to move (column * 8 + row), or -1.
  int PickedCell() const {
    std::vector<int> legal;
    for (int cell = 0; cell < kCellCount; ++cell) {
      const int column = cell / kBoardSide;
      const int row = cell % kBoardSide;
      if (board.At(column, row) == Empty && IsLegalMove(column, row, match.TurnCounter) != 0)
        legal.push_back(cell);
    }
    if (legal.empty()) return -1;
    const int moves = CountDiscs(Black) + CountDiscs(White) - 4;
    return legal[static_cast<unsigned>((moves * script_.picker.step + script_.picker.offset) %
                                       static_cast<int>(legal.size()))];
  }

  // Holds the left button on the picked legal cell of the side to move when it is a person's turn, and
  // Esc after the frames the script names.
  void ScriptNextFrame() {
    auto& input = headless::Input();
    input.keys.fill(0);
    for (const int frame : script_.escapeFrames) {
      if (frame == boardFrames_) input.keys[platform::kKeyEscape] = 1;
    }
    // In a network match the button is let go while the client may not play; the other scripts keep
    // it held on the last cell while the other side is to move.
    if (script_.network) input.mouseButtons = 0;
    const CellState mover = ColourOfTurn(match.TurnCounter);
    const CellState person = script_.personPlaysBlack ? Black : White;
    if ((script_.againstComputer || script_.network) && mover != person) return;
    if (script_.network && match.InputOpen == 0) return;
    const int cell = PickedCell();
    if (cell < 0) return;
    const int moves = CountDiscs(Black) + CountDiscs(White) - 4;
    input.mouseButtons = platform::kMouseLeft;
    input.mouseX = 84 + 68 * (cell / kBoardSide) + moves % 5;
    input.mouseY = 79 + 68 * (cell % kBoardSide) - moves % 7;
    if (script_.network) sentCell_ = cell;
  }

  int Answer(const char* caption, const char* text, platform::Buttons buttons) {
    int answer = buttons == platform::Buttons::Ok ? platform::kIdOk : kNo;
    if (std::string(text) == "もう一度プレイされますか？")
      answer = Next(script_.playAgainAnswers, &playAgains_);
    if (std::string(text) == "終了しますか？") answer = Next(script_.quitAnswers, &quits_);
    if (std::string(text) == "置ける場所がありません passします") ++passes_;
    record_ << "question after frame " << headless::PresentCount() << ": " << caption << " / " << text
            << " / " << (buttons == platform::Buttons::Ok ? "OK" : "YesNo") << " -> " << answer << '\n';
    return answer;
  }

  static int Next(const std::vector<int>& answers, std::size_t* asked) {
    const std::size_t index = *asked < answers.size() ? *asked : answers.size() - 1;
    ++*asked;
    return answers[index];
  }

  const Script& script_;
  std::ostringstream record_;
  std::string lastLine_;
  int threadsAtStart_ = 0;
  int exitCode_ = -2;
  int boardFrames_ = 0;
  int passes_ = 0;
  int framesWithEngine_ = 0;
  std::size_t playAgains_ = 0;
  std::size_t quits_ = 0;
  PeerSocket listener_;
  PeerSocket peer_;
  int sentCell_ = -1;  // the cell the client's click will play: its message follows
  int answeredTurn_ = -1;
  int received_ = 0;
};

std::filesystem::path RecordingPath(const Script& script) {
  return std::filesystem::path(TAVOLEN_TEST_DATA_DIR) / "unchanged_game" /
         (std::string(script.name) + ".txt");
}

// Result: the line number (from 1) of the first line in which the texts differ, 0 when they are equal.
int FirstDifferentLine(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected);
  std::istringstream b(actual);
  std::string lineA;
  std::string lineB;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return 0;
    if (moreA != moreB || lineA != lineB) return number;
  }
}

class UnchangedGameTest : public ::testing::TestWithParam<Script> {};

TEST_P(UnchangedGameTest, DrawsEveryFrameAndAsksEveryQuestionAsRecorded) {
  const Script& script = GetParam();
  ScriptedRun run(script);
  const std::string recording = run.Play();
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_GT(run.boardFrames(), 20);
  EXPECT_LT(run.boardFrames(), kFrameLimit) << "the run got stuck";
  if (script.network) {
    EXPECT_GT(run.peerBytes(), 20 * 21) << "the client's moves went over the wire";
  }
  EXPECT_EQ(run.framesWithEngine(), 0) << "nothing of the engine is made while no aid is asked for";
  const std::filesystem::path path = RecordingPath(script);
  if (std::getenv("TAVOLEN_RECORD_UNCHANGED_GAME") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << recording;
    GTEST_SKIP() << "recorded " << path;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "no recording at " << path;
  const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const int line = FirstDifferentLine(expected, recording);
  if (line != 0) {
    std::istringstream now(recording);
    std::string text;
    for (int i = 0; i < line && std::getline(now, text); ++i) {
    }
    ADD_FAILURE() << path << " differs from line " << line << " on; this run's line:\n" << text;
  }
}

// The menus: Enter on the title screen, then the mode (Down for "HUMAN VS HUMAN", twice for "Net
// Battle"), the turn order (Down for "後行") or the role (Enter: "Cliant").
const std::vector<Script> kScripts = {
    {"human_vs_human",
     {{kEnter}, {kDown, kEnter}},
     true,
     false,
     {4, 3},
     {kYes, kNo},
     {kNo, kYes},
     {70, 75, 200}},
    {"com_plays_white", {{kEnter}, {kEnter}, {kEnter}}, true, true, {1, 0}, {kNo}, {kNo}, {10}},
    {"com_plays_black",
     {{kEnter}, {kEnter}, {kDown, kEnter}},
     false,
     true,
     {2, 1},
     {kYes, kNo},
     {kYes},
     {90}},
    {"net_battle_client",
     {{kEnter}, {kDown}, {kDown, kEnter}, {kEnter}},
     true,
     false,
     {4, 3},
     {kNo},
     {kNo},
     {20},
     true},
};

INSTANTIATE_TEST_SUITE_P(EachMode, UnchangedGameTest, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tavolen::testing
