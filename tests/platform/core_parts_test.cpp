// The window layer's parts that need no window: UTF-8 walking, the PNG header check, picture decoding,
// the pixel copies, and the input state through a focus loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/image.h"
#include "platform/core/input_state.h"
#include "platform/core/picture_decoder.h"
#include "platform/core/png_header.h"
#include "platform/core/utf8.h"
#include "platform/core/window_state.h"
#include "platform/input.h"
#include "tests/platform/png_writer.h"

namespace tavolen::platform::core {
namespace {

// Walks to the terminator that c_str() supplies: NextCodePoint moves the pointer on and returns 0
// at the end, so a zero byte inside the string would end the list early.
std::vector<char32_t> CodePoints(const std::string& bytes) {
  std::vector<char32_t> found;
  const char* walk = bytes.c_str();
  for (char32_t c = NextCodePoint(&walk); c != 0; c = NextCodePoint(&walk)) found.push_back(c);
  return found;
}

constexpr char32_t kBad = kInvalidCodePoint;

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::vector<char32_t> expected;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

// A malformed sequence costs one byte per kBad, and decoding starts again at the very next byte.
// The three bytes of a surrogate thus give three kBad, while an "a" after a cut sequence is still
// found.
TEST_P(Utf8Test, DecodesOrSkipsOneByteAtATime) {
  EXPECT_EQ(CodePoints(GetParam().bytes), GetParam().expected);
}

// Worked example: C3 A9 carries the bits 0x03 and 0x29, and 0x03 << 6 | 0x29 is 0xE9. Literals
// such as "\x80" "a" are split because a hex escape takes in every hex digit that follows, and "a"
// is one.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(
        Utf8Case{"Ascii", "a[1]", {U'a', U'[', U'1', U']'}},
        Utf8Case{"TwoThreeAndFourBytes", "\xC3\xA9\xE7\x99\xBD\xF0\x9F\x82\xA1", {0xE9, 0x767D, 0x1F0A1}},
        Utf8Case{"StrayContinuation",
                 "\x80"
                 "a",
                 {kBad, U'a'}},
        Utf8Case{"Overlong", "\xC0\xAF", {kBad, kBad}},
        Utf8Case{"Surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        Utf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        Utf8Case{"TruncatedAtTheEnd", "\xE7\x99", {kBad, kBad}},
        Utf8Case{"TruncatedBeforeAscii",
                 "\xE7"
                 "a",
                 {kBad, U'a'}}),
    [](const ::testing::TestParamInfo<Utf8Case>& p) { return std::string(p.param.name); });

// A PNG signature and header chunk with the given width and height.
std::vector<unsigned char> PngHeader(std::uint32_t width, std::uint32_t height) {
  // Eight signature bytes, the chunk length 13 and the chunk type make 16 bytes, so the width
  // starts at offset 16 and the height at 20. The result ends after the height, at 24 bytes,
  // without the rest of the chunk.
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // PNG stores numbers with the highest byte first: 5000 is 0x1388 and becomes 00 00 13 88.
  for (const std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(side >> shift));
  }
  return bytes;
}

TEST(PngHeaderTest, RefusesOnlyPicturesWiderOrTallerThan4096) {
  // The limit is inclusive and applies to each side alone, so 4097x1 is refused however few pixels
  // it has. 0xFFFFFFFF would turn into -1 in a signed 32-bit integer and slip under an upper
  // limit.
  const struct {
    std::uint32_t width, height;
    bool tooLarge;
  } kCases[] = {
      {840, 640, false}, {4096, 4096, false}, {4097, 1, true}, {1, 4097, true}, {0xFFFFFFFF, 2, true}};
  for (const auto& c : kCases) {
    const auto bytes = PngHeader(c.width, c.height);
    EXPECT_EQ(PngHeaderTooLarge(bytes.data(), bytes.size()), c.tooLarge) << c.width << "x" << c.height;
  }
  // Twenty bytes hold the whole width but none of the height. The answer is false even though 5000
  // is over the limit, so false does not mean that the size was found acceptable.
  const auto cut = PngHeader(5000, 5000);
  EXPECT_FALSE(PngHeaderTooLarge(cut.data(), 20)) << "too few bytes are left to the decoder";
  // As long as a full header, so the signature has to decide: read as a width, four "x" bytes
  // would be 0x78787878, far above the limit.
  const std::vector<unsigned char> notPng(24, 'x');
  EXPECT_FALSE(PngHeaderTooLarge(notPng.data(), notPng.size()));
}

class PictureDecoderTest : public ::testing::Test {
 protected:
  // The stream buffer iterators skip no whitespace, so every byte arrives unchanged. A file that
  // cannot be opened gives an empty vector, which the caller's size check catches.
  static std::vector<char> Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::string Write(const std::string& name, const std::vector<char>& bytes) {
    const std::string path = ::testing::TempDir() + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the path is handed to the decoder.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

// A 2x2 picture: its colour type, samples row by row, and for a palette the entries and their alpha.
struct DrawingFormCase {
  const char* name;
  testing::PngColour colour;
  std::vector<std::uint8_t> samples;
  DrawForm form;
  Pixel first;  // the decoded top-left pixel's colour
  std::vector<std::uint8_t> palette = {};
  std::vector<std::uint8_t> paletteAlpha = {};
};

// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of the raw bytes of the struct.
void PrintTo(const DrawingFormCase& c, std::ostream* out) {
  *out << c.name;
}

class DrawingFormTest : public PictureDecoderTest, public ::testing::WithParamInterface<DrawingFormCase> {};

TEST_P(DrawingFormTest, PictureIsDrawnTheWayItsPixelsNeed) {
  const DrawingFormCase& c = GetParam();
  const std::string path = ::testing::TempDir() + "/" + c.name + ".png";
  // Each case writes a file under its own name, so case names must stay unique and fit for a file
  // name.
  ASSERT_TRUE(testing::WritePng(path, {2, 2, c.colour, c.samples, c.palette, c.paletteAlpha}));
  DecodedPicture picture;
  ASSERT_EQ(DecodePicture(path.c_str(), &picture), DecodeResult::Decoded);
  EXPECT_EQ(picture.image.form, c.form);
  // The mask drops the top byte, since the expected value holds only the colour. In the palette
  // cases the top-left sample is index 1, whose entry 16, 32, 48 is 0x102030.
  EXPECT_EQ(picture.image.pixels[0] & 0x00FFFFFFu, c.first);
}

// The first two cases differ in one sample: the second pixel is 0,0,0 or 0,0,1, and only true
// black asks for Keyed. With an alpha channel the alpha decides: black at alpha 128 gives Blend,
// while black with every alpha at 255 gives plain Copy. In the last case the single alpha value
// belongs to entry 0, and entry 1 stays opaque.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DrawingFormTest,
    ::testing::Values(DrawingFormCase{"OpaqueWithBlack",
                                      testing::PngColour::Rgb,
                                      {9, 8, 7, 0, 0, 0, 1, 1, 1, 200, 100, 50},
                                      DrawForm::Keyed,
                                      0x090807},
                      DrawingFormCase{"OpaqueWithoutBlack",
                                      testing::PngColour::Rgb,
                                      {9, 8, 7, 0, 0, 1, 1, 1, 1, 200, 100, 50},
                                      DrawForm::Copy,
                                      0x090807},
                      DrawingFormCase{"HalfTransparent",
                                      testing::PngColour::Rgba,
                                      {9, 8, 7, 255, 0, 0, 0, 128, 1, 1, 1, 255, 200, 100, 50, 0},
                                      DrawForm::Blend,
                                      0x090807},
                      DrawingFormCase{"AlphaOpaqueEverywhere",
                                      testing::PngColour::Rgba,
                                      {9, 8, 7, 255, 0, 0, 0, 255, 1, 1, 1, 255, 200, 100, 50, 255},
                                      DrawForm::Copy,
                                      0x090807},
                      DrawingFormCase{"PaletteWithBlack",
                                      testing::PngColour::Palette,
                                      {1, 0, 0, 1},
                                      DrawForm::Keyed,
                                      0x102030,
                                      {0, 0, 0, 16, 32, 48}},
                      // A transparent palette entry (a tRNS chunk) counts as an alpha channel.
                      DrawingFormCase{"PaletteWithTransparentEntry",
                                      testing::PngColour::Palette,
                                      {1, 0, 0, 1},
                                      DrawForm::Blend,
                                      0x102030,
                                      {0, 0, 0, 16, 32, 48},
                                      {0}}),
    [](const ::testing::TestParamInfo<DrawingFormCase>& p) { return std::string(p.param.name); });

// The last check ties the image to the memory held beside it: its pixels are that same block, not
// a second copy.
TEST_F(PictureDecoderTest, GamePicturesDecodeAtTheirSize) {
  DecodedPicture board;
  ASSERT_EQ(DecodePicture(TAVOLEN_PICTURES_DIR "/back.png", &board), DecodeResult::Decoded);
  EXPECT_EQ(board.image.width, 840);
  EXPECT_EQ(board.image.height, 640);
  EXPECT_EQ(board.image.pixels, board.memory.Data());
}

TEST_F(PictureDecoderTest, MissingTruncatedAndHugeFilesAreRefused) {
  const std::vector<char> whole = Read(TAVOLEN_PICTURES_DIR "/wt.png");
  // Guards both the 24-byte header copy and the cut at 100 bytes below, which would run past the
  // end of a shorter file.
  ASSERT_GT(whole.size(), 100u);
  std::vector<char> huge = whole;
  const auto header = PngHeader(5000, 60);
  std::copy(header.begin(), header.end(), huge.begin());
  const struct {
    std::string path;
    DecodeResult result;
  } kCases[] = {{::testing::TempDir() + "/no-such-picture.png", DecodeResult::Missing},
                {Write("truncated.png", std::vector<char>(whole.begin(), whole.begin() + 100)),
                 DecodeResult::Undecodable},
                {Write("huge.png", huge), DecodeResult::Undecodable},
                {Write("empty.png", {}), DecodeResult::Undecodable},
                {::testing::TempDir(), DecodeResult::Undecodable}};
  // Only a path that does not exist counts as Missing; an empty file and a folder are there, so
  // they are Undecodable. Each round starts with a new picture, so no pixels from an earlier case
  // can hide in the null check.
  for (const auto& c : kCases) {
    DecodedPicture picture;
    EXPECT_EQ(DecodePicture(c.path.c_str(), &picture), c.result) << c.path;
    EXPECT_EQ(picture.image.pixels, nullptr) << c.path;
  }
}

// A 4x1 target drawn over at an offset: clipping at both edges, the colour key and the alpha blend.
struct DrawCase {
  const char* name;
  DrawForm form;
  int x;
  std::vector<Pixel> expected;
};

class DrawImageTest : public ::testing::TestWithParam<DrawCase> {};

// The source is three pixels wide and the target four. At x = -2 only source pixel 2 lands, in
// column 0; at x = 3 only pixel 0 lands, in column 3; at x = 4 nothing does.
TEST_P(DrawImageTest, DrawsOnlyInsideTheTargetTheWayTheFormSays) {
  const DrawCase& c = GetParam();
  std::vector<Pixel> target(4, 0x00404040u);
  // An opaque colour, black with alpha 0, and red at alpha 128. Copy and Keyed move whole words,
  // so the red arrives as 0x80FF0000 with its top byte. Blend gives 128 + 31.9 = 160 (0xA0) for
  // red and 32 (0x20) for green and blue, with a top byte of 0.
  std::vector<Pixel> source = {0xFF102030u, 0x00000000u, 0x80FF0000u};
  DrawImage(Image{target.data(), 4, 1, 4, DrawForm::Copy}, Image{source.data(), 3, 1, 3, c.form}, c.x, 0);
  EXPECT_EQ(target, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DrawImageTest,
    ::testing::Values(
        DrawCase{"Copy", DrawForm::Copy, 1, {0x00404040u, 0xFF102030u, 0x00000000u, 0x80FF0000u}},
        DrawCase{
            "CopyCutOnTheLeft", DrawForm::Copy, -2, {0x80FF0000u, 0x00404040u, 0x00404040u, 0x00404040u}},
        DrawCase{
            "CopyCutOnTheRight", DrawForm::Copy, 3, {0x00404040u, 0x00404040u, 0x00404040u, 0xFF102030u}},
        DrawCase{
            "CopyWhollyOutside", DrawForm::Copy, 4, {0x00404040u, 0x00404040u, 0x00404040u, 0x00404040u}},
        DrawCase{
            "KeyedLeavesBlackOut", DrawForm::Keyed, 1, {0x00404040u, 0xFF102030u, 0x00404040u, 0x80FF0000u}},
        // alpha 255 replaces, 0 keeps, 128 mixes: 255*128/255 + 64*127/255, rounded
        DrawCase{"BlendByAlpha", DrawForm::Blend, 1, {0x00404040u, 0xFF102030u, 0x00404040u, 0x00A02020u}}),
    [](const ::testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.name); });

// Taken as x, y, width and height, the rectangle spreads two source pixels over eight columns,
// four each, starting at column -1. Pixel 1 covers -1 to 2 and pixel 2 covers 3 to 6, so the six
// visible columns read 1 1 1 2 2 2. The third row falls below the target.
TEST(DrawImageScaledTest, StretchesByNearestPixelAndClips) {
  std::vector<Pixel> target(6 * 2, 0);
  std::vector<Pixel> source = {1, 2};
  DrawImageScaled(Image{target.data(), 6, 2, 6, DrawForm::Copy},
                  Image{source.data(), 2, 1, 2, DrawForm::Copy}, Rect{-1, 0, 8, 3});
  EXPECT_EQ(target, (std::vector<Pixel>{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2}));
}

TEST(ScaleUpWholeTest, EveryPixelBecomesASquareAndTheStrideIsHonoured) {
  // The 9s lie beyond the picture's width and would show up in the result if rows were read
  // without regard to the stride.
  std::vector<Pixel> source = {1, 2, 9, 3, 4, 9};  // 2x2 with a stride of 3
  std::vector<Pixel> target(7 * 6, 0);             // 6x6 with a stride of 7
  ScaleUpWhole(Image{source.data(), 2, 2, 3, DrawForm::Copy}, Image{target.data(), 6, 6, 7, DrawForm::Copy},
               3);
  const std::vector<Pixel> top = {1, 1, 1, 2, 2, 2, 0};
  const std::vector<Pixel> bottom = {3, 3, 3, 4, 4, 4, 0};
  // Rows are compared over all seven stored columns, so the final 0 also proves that nothing was
  // written past the width of 6. Rows 0 to 2 come from the first source row, 3 to 5 from the
  // second.
  for (std::size_t row = 0; row < 6; ++row) {
    const std::vector<Pixel> got(target.begin() + static_cast<std::ptrdiff_t>(row * 7),
                                 target.begin() + static_cast<std::ptrdiff_t>(row * 7 + 7));
    EXPECT_EQ(got, row < 3 ? top : bottom) << "row " << row;
  }
}

// The click that ends a game opens the play-again box in the same frame. The box takes the window's
// activation before the button goes up, so the release goes to the box and the window never sees it.
// Once the box has been answered, passing over legal cells must place nothing: every frame's read of
// the buttons (after the pump has dropped the latches) finds the left button up.
TEST(FocusLossTest, AButtonHeldWhenABoxOpensIsUpOnceTheBoxHasBeenAnswered) {
  constexpr int kCellCentres[][2] = {{84, 79}, {152, 215}, {356, 283}, {560, 487}};
  // The input state is shared by all the tests here through free functions, so each one resets it
  // before noting anything.
  ResetInput();
  NoteFocus(true);
  NoteMouseButton(kMouseLeft, true, 220, 215);
  // With the latch gone, the read below can only see the button as still held, which is the state
  // the focus loss has to clear.
  DropLatches();
  ASSERT_EQ(GetMouseButtons() & kMouseLeft, kMouseLeft) << "the click that opens the box";
  NoteFocus(false);  // the box is shown
  NoteFocus(true);   // and answered
  for (const auto& cell : kCellCentres) {
    // Only moves are noted from here on and no release is ever reported, so the zero reads rest on
    // the focus change alone.
    NoteMouseMove(cell[0], cell[1]);
    DropLatches();
    EXPECT_EQ(GetMouseButtons(), 0) << "a press over the cell at " << cell[0] << "," << cell[1];
  }
  EXPECT_FALSE(AnythingHeld()) << "a wait for a key would wait for a release that never comes";
}

// Here the latches are not dropped, unlike in the test above. Losing the focus lifts the held
// button but keeps the latched press, which the first read returns and uses up, leaving 0 for the
// second.
TEST(FocusLossTest, APressLatchedBeforeTheFocusWentStillReadsOnce) {
  ResetInput();
  NoteMouseButton(kMouseLeft, true, 100, 100);
  NoteFocus(false);
  EXPECT_EQ(GetMouseButtons(), kMouseLeft) << "the press was real";
  EXPECT_EQ(GetMouseButtons(), 0);
}

// NoteButtonsHeld takes the full set of buttons now down, so 0 releases the right one again. The
// press count is compared with a reading taken beforehand and need not start at zero.
TEST(FocusLossTest, ButtonsReadFromTheSystemCountAsHeldButNotAsPresses) {
  ResetInput();
  const unsigned presses = PressesSoFar();
  NoteButtonsHeld(kMouseRight);
  EXPECT_EQ(GetMouseButtons(), kMouseRight);
  EXPECT_TRUE(AnythingHeld());
  EXPECT_EQ(PressesSoFar(), presses);
  NoteButtonsHeld(0);
  EXPECT_FALSE(AnythingHeld());
}

}  // namespace
}  // namespace tavolen::platform::core
