// What the board screen draws of the player's aids, read back from the headless platform's draw list:
// nothing for a view with nothing shown, the help panel's lines inside its box, the hint's ring on its
// cell and its value in the side panel, a value on every legal move's cell, notices that fit the side
// panel, and the aids' pictures loaded once, when first needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/aids_view.h"
#include "app/board_screen.h"
#include "app/game.h"
#include "app/game_state.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"

namespace tavolen::testing {
namespace {

namespace headless = platform::headless;
using platform::DrawCall;
using platform::DrawKind;

// Pictures are looked up by path and the load log holds the same path after "LoadPicture ", so
// each string must match the drawing code's spelling character for character.
constexpr const char* kHelpPicture = "./pictures/aids/help.png";
constexpr const char* kHintPicture = "./pictures/aids/hint.png";
constexpr const char* kValuePicture = "./pictures/aids/value.png";
constexpr const char* kBestPicture = "./pictures/aids/best.png";
constexpr const char* kExactPicture = "./pictures/aids/exact.png";

// A rectangle in screen pixels. Right and bottom lie one past the last pixel: a 7 pixel wide
// picture at x = 10 just fits a box whose right is 17.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

// Where the help panel's picture lies (512x368 over the board's middle), the free part of the side
// panel inside its brass border (from below the counts to the emblem), and a cell.
constexpr Box kHelpBox{66, 133, 66 + 512, 133 + 368};
// 194 pixels wide: at size 16 a line of 24 ASCII characters (192) fits and one of 25 (200) does
// not.
constexpr Box kSidePanelFree{642, 157, 836, 440};
// Column 2, row 3 gives 186..254 by 249..317.
constexpr Box CellBox(int column, int row) {
  return Box{50 + 68 * column, 45 + 68 * row, 50 + 68 * (column + 1), 45 + 68 * (row + 1)};
}

// Result: the width of a text call in pixels: half its size for each ASCII character, its size for
// each other one.
int TextWidth(const DrawCall& call) {
  // Counted in half-size columns, so that narrow and wide characters add up in whole numbers.
  int columns = 0;
  for (const char* c = call.text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // Bytes 0x80 to 0xBF continue a UTF-8 character and add nothing, so a three-byte character
    // counts 2 by its first byte alone. "保存 A" is 2 + 2 + 1 + 1 = 6 columns, 48 pixels at size 16.
    if (byte < 0x80) columns += 1;
    if (byte >= 0xC0) columns += 2;
  }
  // Multiplying before halving keeps the rounding of an odd size to one half pixel for the whole
  // text, not one for each character.
  return columns * call.fontSize / 2;
}

// Takes the call's position as the text's top left corner and its font size as its height;
// touching an edge counts as inside.
bool TextInside(const DrawCall& call, const Box& box) {
  return call.x >= box.left && call.x + TextWidth(call) <= box.right && call.y >= box.top &&
         call.y + call.fontSize <= box.bottom;
}

// The caller gives the picture's size, and AidPictureFileTest holds the real files to the same
// sizes.
bool PictureInside(const DrawCall& call, const Box& box, int width, int height) {
  return call.x >= box.left && call.x + width <= box.right && call.y >= box.top &&
         call.y + height <= box.bottom;
}

// Calls DrawAids directly, without StartUp or the match loop, so the load log holds only what the
// aids asked for. The helpers filter the recorded calls and keep their order, which the tests rely
// on for layering and for the order of lines.
class AidsDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }

  static void Start(const headless::Options& options) {
    headless::Reset(options);
    ResetGameState();
    // StartUp is not run here, so the text colour is set by hand; the help panel's texts are
    // compared with it.
    whiteText = platform::ColourOf(255, 255, 255);
  }

  // Result: the calls DrawAids made for the view.
  static std::vector<DrawCall> Drawn(const AidsView& view) {
    // The pending list keeps growing from one DrawAids to the next, so only the calls from this
    // index on belong to this view.
    const int before = headless::Pending().Count();
    DrawAids(view);
    std::vector<DrawCall> calls;
    for (int i = before; i < headless::Pending().Count(); ++i) calls.push_back(headless::Pending()[i]);
    return calls;
  }

  static std::vector<DrawCall> TextsOf(const std::vector<DrawCall>& calls) {
    std::vector<DrawCall> texts;
    for (const DrawCall& call : calls) {
      if (call.kind == DrawKind::Text) texts.push_back(call);
    }
    return texts;
  }

  static std::vector<std::string> Strings(const std::vector<DrawCall>& calls) {
    std::vector<std::string> strings;
    for (const DrawCall& call : TextsOf(calls)) strings.emplace_back(call.text);
    return strings;
  }

  // Result: the pictures of this path among the calls (none when it was never loaded).
  static std::vector<DrawCall> PicturesOf(const std::vector<DrawCall>& calls, const char* path) {
    std::vector<DrawCall> pictures;
    const int handle = headless::PictureHandle(path);
    for (const DrawCall& call : calls) {
      // The handle is -1 for a picture that was never loaded; without the check for that, a
      // picture call carrying -1 would count as a match.
      if (call.kind == DrawKind::Picture && handle >= 0 && call.handle == handle) pictures.push_back(call);
    }
    return pictures;
  }

  // Result: the size of text drawn after DrawAids: it must leave the size it found, 16.
  static int FontSizeLeft() {
    // This adds a call of its own to the pending list, so the view's calls have to be collected
    // first.
    platform::DrawText(0, 0, "x", whiteText);
    return headless::Pending()[headless::Pending().Count() - 1].fontSize;
  }

  // Compares whole strings: "exact" is not found in a longer text that merely contains it.
  static bool Contains(const std::vector<std::string>& strings, const std::string& wanted) {
    return std::find(strings.begin(), strings.end(), wanted) != strings.end();
  }
};

// The hint and the value are filled in while their shown flags stay off, so data left in a hidden
// aid must not reach the screen.
TEST_F(AidsDrawingTest, AViewWithNothingShownDrawsAndLoadsNothing) {
  AidsView view;
  view.levelName = "expert";
  view.hintColumn = 2;
  view.hintRow = 3;
  view.hintValue = 4;
  view.values.count = 1;
  // Cell 26 is 3 * 8 + 2, the same cell as the hint above.
  view.values.move[0] = engine::MoveValue{26, 4, 10, true};
  EXPECT_TRUE(Drawn(view).empty());
  EXPECT_TRUE(Drawn(AidsView{}).empty());
  EXPECT_TRUE(headless::KitCalls().empty()) << "no aid picture is loaded before an aid shows";
}

TEST_F(AidsDrawingTest, TheHelpPanelListsEveryKeyAndTheLevelInsideItsBox) {
  AidsView view;
  view.helpOpen = true;
  view.levelName = "hard";
  const std::vector<DrawCall> calls = Drawn(view);
  const std::vector<DrawCall> panel = PicturesOf(calls, kHelpPicture);
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0].x, kHelpBox.left);
  EXPECT_EQ(panel[0].y, kHelpBox.top);
  EXPECT_EQ(calls.front().handle, panel[0].handle) << "the panel lies under its text";
  const std::vector<std::string> strings = Strings(calls);
  for (const char* keys : {"F1", "L / Shift+L", "BackSpace or Ctrl+Z", "Ctrl+Y or Ctrl+Shift+Z", "H", "A",
                           "Ctrl+N", "S or Ctrl+S", "Computer's level: hard"}) {
    EXPECT_TRUE(Contains(strings, keys)) << keys;
  }
  // An 8 pixel margin on each side leaves 74..570 by 141..493 for the text.
  for (const DrawCall& text : TextsOf(calls)) {
    EXPECT_TRUE(
        TextInside(text, Box{kHelpBox.left + 8, kHelpBox.top + 8, kHelpBox.right - 8, kHelpBox.bottom - 8}))
        << "'" << text.text << "' at (" << text.x << ", " << text.y << ") size " << text.fontSize;
    EXPECT_EQ(text.colour, whiteText) << text.text;
  }
  EXPECT_EQ(FontSizeLeft(), 16);
}

TEST_F(AidsDrawingTest, TheHelpPanelWithoutALevelNamesNone) {
  AidsView view;
  view.helpOpen = true;
  for (const std::string& text : Strings(Drawn(view))) {
    EXPECT_EQ(text.find("level:"), std::string::npos) << text;
  }
}

// The cell's name is the column's letter and the row counted from 1, so (2, 3) is C4. A positive
// value carries a plus sign and zero carries none.
struct HintCase {
  int column;
  int row;
  int value;
  bool exact;
  const char* cellText;
  const char* valueText;
};

class HintDrawingTest : public AidsDrawingTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintDrawingTest, TheRingStandsOnTheCellAndTheValueInTheSidePanel) {
  const HintCase& hint = GetParam();
  AidsView view;
  view.hintShown = true;
  view.hintColumn = hint.column;
  view.hintRow = hint.row;
  view.hintValue = hint.value;
  view.hintExact = hint.exact;
  const std::vector<DrawCall> calls = Drawn(view);
  const std::vector<DrawCall> ring = PicturesOf(calls, kHintPicture);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0].x, screen::CellX(hint.column));
  EXPECT_EQ(ring[0].y, screen::DiscY(hint.row));
  const std::vector<std::string> strings = Strings(calls);
  EXPECT_TRUE(Contains(strings, std::string("Hint: ") + hint.cellText));
  EXPECT_TRUE(Contains(strings, hint.valueText));
  // Comparing with the flag checks both directions: the right word is there and the other one is
  // not.
  EXPECT_EQ(Contains(strings, "exact"), hint.exact);
  EXPECT_EQ(Contains(strings, "estimate"), !hint.exact);
  const std::vector<DrawCall> dots = PicturesOf(calls, kExactPicture);
  EXPECT_EQ(dots.size(), hint.exact ? 1u : 0u);
  for (const DrawCall& dot : dots) EXPECT_TRUE(PictureInside(dot, kSidePanelFree, 7, 7));
  // Holds for all the view's texts, so nothing is written on the hinted cell itself.
  for (const DrawCall& text : TextsOf(calls)) {
    EXPECT_TRUE(TextInside(text, kSidePanelFree))
        << "'" << text.text << "' at (" << text.x << ", " << text.y << ")";
    if (text.text == std::string(hint.valueText)) {
      EXPECT_EQ(text.fontSize, 32);
    }
  }
  EXPECT_EQ(FontSizeLeft(), 16);
}

// The cases cover two opposite corners, both signs, zero and three-character values. Test names
// use the cell's text, as in "C4Estimate", because GoogleTest does not accept signs such as "+" in
// a name.
INSTANTIATE_TEST_SUITE_P(
    Cells, HintDrawingTest,
    ::testing::Values(HintCase{2, 3, 4, false, "C4", "+4"}, HintCase{0, 0, -2, true, "A1", "-2"},
                      HintCase{7, 7, 0, true, "H8", "0"}, HintCase{5, 0, 64, false, "F1", "+64"},
                      HintCase{0, 6, -64, true, "A7", "-64"}),
    [](const auto& instance) {
      return std::string(instance.param.cellText) + (instance.param.exact ? "Exact" : "Estimate");
    });

TEST_F(AidsDrawingTest, TheAnalysisPutsEveryValueOnItsCellAndMarksTheBestAndTheExact) {
  AidsView view;
  view.analysisShown = true;
  // Best first, two moves share the best value; cells as row * 8 + column.
  const engine::MoveValue moves[] = {
      {2 * 8 + 0, 6, 12, true},   {7 * 8 + 7, 6, 12, false},  {3 * 8 + 2, 0, 12, true},
      {0 * 8 + 5, -2, 12, false}, {5 * 8 + 4, -38, 12, true},
  };
  const char* const texts[] = {"+6", "+6", "0", "-2", "-38"};
  // The count must equal the number of moves copied below, since the moves are set directly in the
  // view's array.
  view.values.count = 5;
  std::copy(std::begin(moves), std::end(moves), view.values.move);
  const std::vector<DrawCall> calls = Drawn(view);
  const std::vector<DrawCall> best = PicturesOf(calls, kBestPicture);
  const std::vector<DrawCall> plain = PicturesOf(calls, kValuePicture);
  const std::vector<DrawCall> dots = PicturesOf(calls, kExactPicture);
  // Two moves share the best value 6, which leaves three plain ones; moves 0, 2 and 4 are exact.
  // With one match required on each cell below, these totals also rule out such pictures anywhere
  // else.
  EXPECT_EQ(best.size(), 2u);
  EXPECT_EQ(plain.size(), 3u);
  EXPECT_EQ(dots.size(), 3u);
  const std::vector<DrawCall> strings = TextsOf(calls);
  for (int i = 0; i < 5; ++i) {
    // Cell 26 gives column 26 % 8 = 2 and row 26 / 8 = 3.
    const Box cell = CellBox(moves[i].cell % 8, moves[i].cell / 8);
    // A text that straddles two cells lies inside neither, so it leaves this count at 0 and fails
    // the check after the loop.
    int values = 0;
    for (const DrawCall& text : strings) {
      if (TextInside(text, cell)) {
        EXPECT_EQ(std::string(text.text), texts[i]) << "cell " << moves[i].cell;
        EXPECT_EQ(text.fontSize, 16);
        ++values;
      }
    }
    EXPECT_EQ(values, 1) << "cell " << moves[i].cell;
    const auto onCell = [&](const std::vector<DrawCall>& pictures, int width, int height) {
      return std::count_if(pictures.begin(), pictures.end(),
                           [&](const DrawCall& call) { return PictureInside(call, cell, width, height); });
    };
    EXPECT_EQ(onCell(best, 44, 22), i < 2 ? 1 : 0) << "cell " << moves[i].cell;
    EXPECT_EQ(onCell(plain, 44, 22), i < 2 ? 0 : 1) << "cell " << moves[i].cell;
    EXPECT_EQ(onCell(dots, 7, 7), moves[i].exact ? 1 : 0) << "cell " << moves[i].cell;
  }
  for (const DrawCall& text : strings) {
    // The cells end at x = 50 + 68 * 8 = 594, so a text from 638 on belongs to the side panel.
    if (text.x >= 638) {
      EXPECT_TRUE(TextInside(text, kSidePanelFree)) << text.text;
    }
  }
}

TEST_F(AidsDrawingTest, TheAnalysisBeforeItsFirstValuesSaysSoInTheSidePanelOnly) {
  AidsView view;
  view.analysisShown = true;
  const std::vector<DrawCall> calls = Drawn(view);
  // Comparing the whole list also shows that no value is written on the board.
  EXPECT_EQ(Strings(calls), std::vector<std::string>{"Analysis"});
  EXPECT_EQ(headless::PictureHandle(kValuePicture), -1);
  EXPECT_EQ(headless::PictureHandle(kBestPicture), -1);
}

class NoticeDrawingTest : public AidsDrawingTest, public ::testing::WithParamInterface<const char*> {};

// Result: the text without its spaces.
std::string WithoutSpaces(std::string text) {
  // No byte of a multi-byte UTF-8 character equals a space, so this cannot damage the Japanese
  // notices.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

TEST_P(NoticeDrawingTest, TheNoticeFitsTheSidePanelInWholeCharacters) {
  AidsView view;
  // The copy is cut at the array's size, while the checks below use the whole parameter, so a
  // notice added to the list should fit the array.
  std::snprintf(view.notice, sizeof view.notice, "%s", GetParam());
  const std::vector<DrawCall> lines = TextsOf(Drawn(view));
  ASSERT_FALSE(lines.empty());
  ASSERT_LE(lines.size(), 3u);
  std::string joined;
  int lastY = 0;
  for (const DrawCall& line : lines) {
    EXPECT_TRUE(TextInside(line, kSidePanelFree))
        << "'" << line.text << "' at (" << line.x << ", " << line.y << ")";
    EXPECT_GT(line.y, lastY);
    // UTF-8 continuation bytes have the form 10xxxxxx. 保 is E4 BF 9D: a line may begin at E4, but
    // not at BF or 9D.
    EXPECT_NE(static_cast<unsigned char>(line.text[0]) & 0xC0, 0x80) << "a line begins inside a character";
    lastY = line.y;
    joined += line.text;
  }
  const std::string notice = WithoutSpaces(GetParam());
  // With fewer than three lines there was room left, so the whole notice must be shown. Three
  // lines may have been cut short, so they only have to be its beginning. Spaces are ignored
  // because a line break may swallow one.
  if (lines.size() < 3) {
    EXPECT_EQ(WithoutSpaces(joined), notice);
  } else {
    EXPECT_EQ(notice.rfind(WithoutSpaces(joined), 0), 0u) << "the lines shown are the notice's beginning";
  }
}

// Names come from the index, since the notices hold spaces and punctuation that GoogleTest does
// not accept in names.
INSTANTIATE_TEST_SUITE_P(Notices, NoticeDrawingTest,
                         ::testing::Values("Computer: hard", "Saved tavolen-20270103-081656.txt",
                                           "Cannot save tavolen-20270103-081656.txt: Permission denied",
                                           "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789",
                                           "保存しました tavolen-20270103-081656.txt",
                                           "保存できませんでした保存できませんでした保存できませんでした"),
                         [](const auto& instance) { return "Notice" + std::to_string(instance.index); });

TEST_F(AidsDrawingTest, EachAidPictureIsLoadedOnceWhenFirstNeeded) {
  AidsView view;
  view.hintShown = true;
  Drawn(view);
  Drawn(view);
  EXPECT_EQ(headless::KitCalls(), (std::vector<std::string>{"LoadPicture ./pictures/aids/hint.png"}));
  // The hint stays on, so its picture must not be loaded again; opening the help brings in
  // help.png and exact.png.
  view.helpOpen = true;
  Drawn(view);
  Drawn(view);
  std::vector<std::string> calls = headless::KitCalls();
  // Sorted because the order of loading within one drawing is left open.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadPicture ./pictures/aids/exact.png",
                                             "LoadPicture ./pictures/aids/help.png",
                                             "LoadPicture ./pictures/aids/hint.png"}));
}

TEST_F(AidsDrawingTest, AMissingAidPictureIsTriedOnceAndItsTextStillShows) {
  // Replaces the plain start from SetUp with one in which the help picture cannot be loaded.
  Start(headless::Options{.missingPictures = {kHelpPicture}});
  AidsView view;
  view.helpOpen = true;
  Drawn(view);
  // The second drawing comes after the failed load, so the failure has to be remembered or the
  // load would be tried again.
  const std::vector<DrawCall> calls = Drawn(view);
  EXPECT_TRUE(Contains(Strings(calls), "F1"));
  EXPECT_EQ(std::count(headless::KitCalls().begin(), headless::KitCalls().end(),
                       std::string("LoadPicture ") + kHelpPicture),
            1);
}

struct PictureSize {
  const char* file;
  int width;
  int height;
};

// Reads the real picture files, without the headless platform.
class AidPictureFileTest : public ::testing::TestWithParam<PictureSize> {};

// Result: the big-endian 32-bit number at offset in bytes.
int BigEndian(const std::string& bytes, std::size_t offset) {
  // Each step moves the earlier bytes up by eight bits: 00 00 01 70 becomes 1 * 256 + 112 = 368.
  // The text must hold four bytes from the offset on.
  int value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

TEST_P(AidPictureFileTest, HasTheSizeTheDrawingPlacesItBy) {
  const PictureSize& expected = GetParam();
  std::ifstream file(std::string(TAVOLEN_PICTURES_DIR) + "/aids/" + expected.file, std::ios::binary);
  ASSERT_TRUE(file) << expected.file;
  // A PNG begins with an 8-byte signature, then the first chunk's length and its type at 12, the
  // width at 16 and the height at 20. A file that is too short leaves zeros here and fails the
  // checks.
  std::string header(24, '\0');
  file.read(header.data(), 24);
  ASSERT_EQ(header.substr(12, 4), "IHDR") << expected.file;
  EXPECT_EQ(BigEndian(header, 16), expected.width) << expected.file;
  EXPECT_EQ(BigEndian(header, 20), expected.height) << expected.file;
}

INSTANTIATE_TEST_SUITE_P(Files, AidPictureFileTest,
                         ::testing::Values(PictureSize{"help.png", 512, 368}, PictureSize{"hint.png", 64, 60},
                                           PictureSize{"value.png", 44, 22}, PictureSize{"best.png", 44, 22},
                                           PictureSize{"exact.png", 7, 7}),
                         [](const auto& instance) {
                           // The ending is dropped because a dot is not allowed in a test name:
                           // "help.png" gives "help".
                           const std::string file = instance.param.file;
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace tavolen::testing
