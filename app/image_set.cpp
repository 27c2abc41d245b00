/*
 * Fills nine of the ten handles in the shared images; the title picture is left to TitleMenu,
 * which loads it on its first pass.
 */
#include "app/image_set.h"

#include "app/game_state.h"
#include "platform/draw.h"

namespace tavolen {

void LoadImageSet() {
  // A failed load neither stops the later ones nor makes StartUp fail.
  images.back = platform::LoadPicture("./pictures/back.png");
  images.tree = platform::LoadPicture("./pictures/tree.png");
  images.whiteSmall = platform::LoadPicture("./pictures/wt_s.png");
  images.blackSmall = platform::LoadPicture("./pictures/bk_s.png");
  images.emblem = platform::LoadPicture("./pictures/AI.png");
  images.target = platform::LoadPicture("./pictures/terget.png");
  images.white = platform::LoadPicture("./pictures/wt.png");
  images.black = platform::LoadPicture("./pictures/bk.png");
  images.shadow = platform::LoadPicture("./pictures/shadow.png");
}

}  // namespace tavolen
