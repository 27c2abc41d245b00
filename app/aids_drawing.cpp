// The aids on the board screen: each legal move's value on its cell, the hint's ring on its cell, the
// hint, the analysis and a notice in the free part of the side panel (between the counts and the emblem),
// and the help panel over the board. Plain ASCII in the game's font and its white text colour; the marks
// are pictures of pictures/aids/, loaded when first drawn.
#include <cstdio>
#include <cstring>

#include "app/aid_pictures.h"
#include "app/aids_view.h"
#include "app/board_screen.h"
#include "app/game_state.h"
#include "platform/draw.h"

namespace tavolen {
namespace {

// Half-width characters of the font are half as wide as its size; others are as wide as its size.
constexpr int kSmallCharWidth = 8;   // at size 16
constexpr int kLargeCharWidth = 16;  // at size 32

// The side panel's free part: x 638 to 840, y 157 (below the counts) to 440 (the emblem).
constexpr int kPanelMiddleX = 739;
constexpr int kHintTop = 200;
constexpr int kAnalysisTop = 296;
constexpr int kNoticeBottom = 430;
constexpr int kNoticeLineHeight = 20;
constexpr int kNoticeColumns = 22;  // half-width characters in one line of the side panel
constexpr int kNoticeLines = 3;

// help.png is 512x368, laid over the middle of the board.
constexpr int kHelpLeft = 66;
constexpr int kHelpTop = 133;
constexpr int kHelpKeyX = kHelpLeft + 28;
constexpr int kHelpWordsX = kHelpLeft + 224;
constexpr int kHelpRight = kHelpLeft + 512 - 28;
constexpr int kHelpFirstLine = kHelpTop + 78;
constexpr int kHelpLinePitch = 26;

// value.png and best.png are 44x22, exact.png 7x7.
constexpr int kPlateWidth = 44;
constexpr int kPlateHeight = 22;
constexpr int kDotSize = 7;
constexpr int kDotGap = 2;

struct HelpLine {
  const char* keys;
  const char* words;
};

constexpr HelpLine kHelpLines[] = {
    {"F1", "this help"},
    {"L / Shift+L", "computer's next / previous level"},
    {"BackSpace or Ctrl+Z", "take back the last move"},
    {"Ctrl+Y or Ctrl+Shift+Z", "redo what was taken back"},
    {"H", "hint: the best move"},
    {"A", "analysis: every move's value"},
    {"Ctrl+N", "new game"},
    {"S or Ctrl+S", "save the game to a file"},
};

// Result: the number of character cells of a UTF-8 text: one per ASCII character, two per other one.
int TextColumns(const char* text, int bytes) {
  int columns = 0;
  for (int i = 0; i < bytes; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) ++columns;
    if (byte >= 0xC0) columns += 2;
  }
  return columns;
}

// Result: the width of a text at size 16 in pixels.
int SmallTextWidth(const char* text) {
  return TextColumns(text, static_cast<int>(std::strlen(text))) * kSmallCharWidth;
}

// Result: the bytes of text that go on one line of at most `columns` cells: all of it when it fits, else
// up to the last space (dropped) or '-' before the limit, else as many whole characters as fit.
int LineBytes(const char* text, int columns) {
  int cut = 0;
  int end = 0;
  int used = 0;
  while (text[end] != '\0') {
    int next = end + 1;
    while ((static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    used += TextColumns(text + end, next - end);
    if (used > columns) return cut > 0 ? cut : end;
    if (text[end] == ' ') cut = end;
    if (text[end] == '-') cut = next;
    end = next;
  }
  return end;
}

// Draws a size-16 text centred on the side panel at height y.
void DrawPanelLine(int y, const char* text) {
  platform::DrawText(kPanelMiddleX - SmallTextWidth(text) / 2, y, text, whiteText);
}

// Writes a value as the side to move's disc difference: "+4", "-2", "0".
void FormatValue(char (&text)[8], int value) {
  std::snprintf(text, sizeof text, value == 0 ? "%d" : "%+d", value);
}

// Writes a cell as the board's letters name it: column A to H, row 1 to 8.
void FormatCell(char (&text)[4], int column, int row) {
  text[0] = static_cast<char>('A' + (column & 7));
  text[1] = static_cast<char>('1' + (row & 7));
  text[2] = '\0';
}

// Draws one move's value on its cell: a plate (the brass one for a best move), the value, and the dot
// when it is exact.
void DrawCellValue(const engine::MoveValue& move, bool best) {
  const int middleX = screen::CellX(move.cell % 8) + 32;
  const int middleY = screen::DiscY(move.cell / 8) + 30;
  platform::DrawPicture(middleX - kPlateWidth / 2, middleY - kPlateHeight / 2,
                        AidPictureHandle(best ? AidPicture::Best : AidPicture::Value));
  char text[8];
  FormatValue(text, move.value);
  const int width = SmallTextWidth(text) + (move.exact ? kDotGap + kDotSize : 0);
  const int x = middleX - width / 2;
  platform::DrawText(x, middleY - 8, text, whiteText);
  if (move.exact) {
    platform::DrawPicture(x + width - kDotSize, middleY - 3, AidPictureHandle(AidPicture::Exact));
  }
}

void DrawAnalysisValues(const engine::MoveValues& values) {
  for (int i = 0; i < values.count; ++i) {
    const engine::MoveValue& move = values.move[i];
    if (move.cell < 0 || move.cell >= 64) continue;
    DrawCellValue(move, move.value == values.move[0].value);
  }
}

// The analysis in the side panel: how far it has looked (the best move's depth), or that it is proved.
void DrawAnalysisState(const engine::MoveValues& values) {
  DrawPanelLine(kAnalysisTop, "Analysis");
  if (values.count == 0) return;
  bool allExact = true;
  for (int i = 0; i < values.count; ++i) allExact = allExact && values.move[i].exact;
  char text[24];
  if (allExact) {
    std::snprintf(text, sizeof text, "every value exact");
  } else {
    std::snprintf(text, sizeof text, "depth %d", values.move[0].depth);
  }
  DrawPanelLine(kAnalysisTop + kNoticeLineHeight, text);
}

// The hint: its ring on the cell, and in the side panel the cell, the value in large text and whether
// the value is exact (the analysis' dot beside the word) or the search's estimate.
void DrawHint(const AidsView& view) {
  platform::DrawPicture(screen::CellX(view.hintColumn), screen::DiscY(view.hintRow),
                        AidPictureHandle(AidPicture::Hint));
  char cell[4];
  FormatCell(cell, view.hintColumn, view.hintRow);
  char line[16];
  std::snprintf(line, sizeof line, "Hint: %s", cell);
  DrawPanelLine(kHintTop, line);
  char value[8];
  FormatValue(value, view.hintValue);
  platform::SetFontSize(32);
  const int width = static_cast<int>(std::strlen(value)) * kLargeCharWidth;
  platform::DrawText(kPanelMiddleX - width / 2, kHintTop + 22, value, whiteText);
  platform::SetFontSize(16);
  if (!view.hintExact) {
    DrawPanelLine(kHintTop + 60, "estimate");
    return;
  }
  const int wordWidth = SmallTextWidth("exact");
  const int left = kPanelMiddleX - (kDotSize + 4 + wordWidth) / 2;
  platform::DrawPicture(left, kHintTop + 65, AidPictureHandle(AidPicture::Exact));
  platform::DrawText(left + kDotSize + 4, kHintTop + 60, "exact", whiteText);
}

// The notice in as many side-panel lines as it needs (at most three), its last line just above the
// emblem.
void DrawNotice(const char* notice) {
  int lengths[kNoticeLines] = {};
  int lines = 0;
  const char* rest = notice;
  while (*rest != '\0' && lines < kNoticeLines) {
    lengths[lines] = LineBytes(rest, kNoticeColumns);
    rest += lengths[lines];
    while (*rest == ' ') ++rest;
    ++lines;
  }
  rest = notice;
  for (int i = 0; i < lines; ++i) {
    char line[sizeof(AidsView::notice)];
    std::snprintf(line, sizeof line, "%.*s", lengths[i], rest);
    DrawPanelLine(kNoticeBottom - (lines - i) * kNoticeLineHeight, line);
    rest += lengths[i];
    while (*rest == ' ') ++rest;
  }
}

void DrawHelpPanel(const char* levelName) {
  platform::DrawPicture(kHelpLeft, kHelpTop, AidPictureHandle(AidPicture::Help));
  platform::SetFontSize(32);
  platform::DrawText(kHelpKeyX, kHelpTop + 16, "Keys", whiteText);
  platform::SetFontSize(16);
  if (levelName != nullptr && levelName[0] != '\0') {
    char text[48];
    std::snprintf(text, sizeof text, "Computer's level: %s", levelName);
    platform::DrawText(kHelpRight - SmallTextWidth(text), kHelpTop + 30, text, whiteText);
  }
  int y = kHelpFirstLine;
  for (const HelpLine& line : kHelpLines) {
    platform::DrawText(kHelpKeyX, y, line.keys, whiteText);
    platform::DrawText(kHelpWordsX, y, line.words, whiteText);
    y += kHelpLinePitch;
  }
  y += kHelpLinePitch / 2;
  platform::DrawPicture(kHelpKeyX + 1, y + 5, AidPictureHandle(AidPicture::Exact));
  platform::DrawText(kHelpKeyX + kDotSize + 6, y, "marks a proved, exact value", whiteText);
  platform::DrawText(kHelpKeyX, y + kHelpLinePitch, "Any key or click closes this help.", whiteText);
}

}  // namespace

void DrawAids(const AidsView& view) {
  if (view.analysisShown) {
    DrawAnalysisValues(view.values);
    DrawAnalysisState(view.values);
  }
  if (view.hintShown) DrawHint(view);
  if (view.notice[0] != '\0') DrawNotice(view.notice);
  if (view.helpOpen) DrawHelpPanel(view.levelName);
}

}  // namespace tavolen
