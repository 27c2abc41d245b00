// The loaded pictures and their drawing. Loading takes a picture that was decoded ahead on a second
// thread when there is one, and decodes the file itself otherwise.
#include "platform/core/pictures.h"

#include <utility>
#include <vector>

#include "platform/core/picture_decoder.h"
#include "platform/core/picture_prefetch.h"
#include "platform/draw.h"
#include "platform/log.h"

namespace tavolen::platform::core {
namespace {

std::vector<DecodedPicture> pictures;

// Result: the picture with this handle, or nullptr when the handle names none.
const Image* PictureFor(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= pictures.size()) return nullptr;
  return &pictures[static_cast<std::size_t>(handle)].image;
}

}  // namespace

void BlitPicture(int handle, int x, int y, const Image& target) {
  const Image* picture = PictureFor(handle);
  if (picture != nullptr) DrawImage(target, *picture, x, y);
}

void BlitPictureStretched(int handle, int left, int top, int right, int bottom, const Image& target) {
  const Image* picture = PictureFor(handle);
  if (picture == nullptr || right <= left || bottom <= top) return;
  DrawImageScaled(target, *picture, Rect{left, top, right - left, bottom - top});
}

void FreePictures() {
  pictures.clear();
  pictures.shrink_to_fit();
}

}  // namespace tavolen::platform::core

namespace tavolen::platform {

int LoadPicture(const char* path) {
  using namespace core;
  DecodedPicture picture;
  DecodeResult result = DecodeResult::Missing;
  if (!TakePrefetchedPicture(path, &result, &picture)) result = DecodePicture(path, &picture);
  if (result == DecodeResult::Missing) LogMissingPicture(path);
  if (result == DecodeResult::Undecodable) LogUndecodablePicture(path);
  if (result != DecodeResult::Decoded) return -1;
  pictures.push_back(std::move(picture));
  return static_cast<int>(pictures.size() - 1);
}

}  // namespace tavolen::platform
