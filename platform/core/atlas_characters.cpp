/*
 * Keeps the texts, with the button labels from question_box.h, in one constant table and hands out
 * a pointer to it without a count.
 */
#include "platform/core/atlas_characters.h"

#include "platform/core/question_box.h"

namespace tavolen::platform::core {
namespace {

// nullptr must stay last, as it alone marks the end; format texts stand unexpanded, so characters
// filled in for %s are not covered here.
constexpr const char* kTexts[] = {
    "ＥＮＴＥＲキーを押してください",
    "HUMAN VS COM",
    "HUMAN VS HUMAN",
    "Net Battle",
    "→",
    "Cliant か Serverを選択してください。",
    "先行 か 後行を選択してください。",
    "座標[%d,%d]",
    "白[%d]",
    "黒[%d]",
    "切断しました",
    "IP.dat（LAN）: %s",
    "IP.dat（インターネット）: %s",
    "確認",
    "もう一度プレイされますか？",
    "置ける場所がありません passします",
    "終了しますか？",
    "新しいゲームを始めますか？",
    "保存できません",
    kYesLabel,
    kNoLabel,
    kOkLabel,
    nullptr,
};

}  // namespace

const char* const* AtlasTexts() {
  return kTexts;
}

}  // namespace tavolen::platform::core
