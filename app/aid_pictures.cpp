/*
 * Caches the aid pictures' handles in one table, filled on first use and emptied for a new run.
 */
#include "app/aid_pictures.h"

#include "platform/draw.h"

namespace tavolen {
namespace {

struct LazyPicture {
  const char* path;
  int handle = -1;
  bool tried = false;
};

// Indexed by the value of AidPicture, so the order here must match the enum's.
LazyPicture aidPictures[] = {
    {"./pictures/aids/help.png"}, {"./pictures/aids/hint.png"},  {"./pictures/aids/value.png"},
    {"./pictures/aids/best.png"}, {"./pictures/aids/exact.png"},
};

}  // namespace

int AidPictureHandle(AidPicture picture) {
  LazyPicture& lazy = aidPictures[static_cast<int>(picture)];
  // A separate flag is needed because -1 means both not loaded yet and failed.
  if (!lazy.tried) {
    lazy.handle = platform::LoadPicture(lazy.path);
    lazy.tried = true;
  }
  return lazy.handle;
}

void ForgetAidPictures() {
  for (LazyPicture& lazy : aidPictures) {
    lazy.handle = -1;
    lazy.tried = false;
  }
}

}  // namespace tavolen
