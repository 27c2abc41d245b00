// The loaded pictures and their drawing. Loading takes a picture that was decoded ahead on a second
// thread when there is one, and decodes the file itself otherwise.
#include "platform/sdl/pictures.h"

#include <vector>

#include "platform/draw.h"
#include "platform/log.h"
#include "platform/sdl/back_screen.h"
#include "platform/sdl/picture_decoder.h"
#include "platform/sdl/picture_prefetch.h"

namespace tavolen::platform::sdl {
namespace {

// SDL keeps one blit set-up per source surface and redoes it (allocating) whenever a surface switches
// between plain and scaled blits, so scaled draws go through a second surface over the same pixels.
struct Picture {
  SDL_Surface* pixels = nullptr;
  SDL_Surface* scaledView = nullptr;
};

std::vector<Picture> pictures;

// Result: the picture with this handle, or nullptr when the handle names none.
const Picture* PictureFor(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= pictures.size()) return nullptr;
  return &pictures[static_cast<std::size_t>(handle)];
}

// Result: a surface over the picture's pixels that draws them the same way, or nullptr.
SDL_Surface* ScaledView(SDL_Surface* picture) {
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels, picture->w, picture->h, 32,
                                                         picture->pitch, picture->format->format);
  if (view == nullptr) return nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(picture, &blend);
  SDL_SetSurfaceBlendMode(view, blend);
  Uint32 key = 0;
  if (SDL_GetColorKey(picture, &key) == 0) SDL_SetColorKey(view, SDL_TRUE, key);
  return view;
}

}  // namespace

void BlitPicture(int handle, int x, int y, SDL_Surface* target) {
  const Picture* picture = PictureFor(handle);
  if (picture == nullptr) return;
  SDL_Rect where{x, y, picture->pixels->w, picture->pixels->h};
  SDL_BlitSurface(picture->pixels, nullptr, target, &where);
}

void BlitPictureStretched(int handle, int left, int top, int right, int bottom, SDL_Surface* target) {
  const Picture* picture = PictureFor(handle);
  if (picture == nullptr || right <= left || bottom <= top) return;
  SDL_Rect where{left, top, right - left, bottom - top};
  if (where.w == picture->pixels->w && where.h == picture->pixels->h) {
    SDL_BlitSurface(picture->pixels, nullptr, target, &where);
  } else if (picture->scaledView != nullptr) {
    SDL_BlitScaled(picture->scaledView, nullptr, target, &where);
  }
}

void FreePictures() {
  for (const Picture& picture : pictures) {
    SDL_FreeSurface(picture.scaledView);
    SDL_FreeSurface(picture.pixels);
  }
  pictures.clear();
  pictures.shrink_to_fit();
}

}  // namespace tavolen::platform::sdl

namespace tavolen::platform {

int LoadPicture(const char* path) {
  using namespace sdl;
  SDL_Surface* picture = nullptr;
  DecodeResult result = DecodeResult::Missing;
  if (!TakePrefetchedPicture(path, &result, &picture)) result = DecodePicture(path, &picture);
  if (result == DecodeResult::Missing) LogMissingPicture(path);
  if (result == DecodeResult::Undecodable) LogUndecodablePicture(path);
  if (picture == nullptr) return -1;
  pictures.push_back(Picture{picture, ScaledView(picture)});
  return static_cast<int>(pictures.size() - 1);
}

}  // namespace tavolen::platform
