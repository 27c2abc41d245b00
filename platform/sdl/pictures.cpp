// Pictures are converted once, when loaded, into the form that blits fastest onto the back screen:
// - with an alpha channel (or a transparent palette entry) that is really used: ARGB, blended;
// - with an alpha channel that is opaque everywhere: plain XRGB, copied;
// - without alpha: plain XRGB with pure black as the colour key.
#include "platform/sdl/pictures.h"

#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <vector>

#include "platform/draw.h"
#include "platform/log.h"
#include "platform/sdl/back_screen.h"
#include "platform/sdl/png_header.h"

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

// Result: true when every pixel of an ARGB8888 surface is fully opaque.
bool FullyOpaque(SDL_Surface* argb) {
  SDL_LockSurface(argb);
  bool opaque = true;
  for (int row = 0; row < argb->h && opaque; ++row) {
    const auto* pixels =
        reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(argb->pixels) + row * argb->pitch);
    for (int column = 0; column < argb->w; ++column) {
      if ((pixels[column] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(argb);
  return opaque;
}

// Result: the picture in its drawing form (see the top of the file), or nullptr when out of memory.
SDL_Surface* Prepare(SDL_Surface* decoded) {
  const bool hasAlpha = decoded->format->Amask != 0 || SDL_HasColorKey(decoded) == SDL_TRUE;
  if (hasAlpha) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr || !FullyOpaque(argb)) {
      if (argb != nullptr) SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
      return argb;
    }
    SDL_FreeSurface(argb);
  }
  SDL_Surface* plain = SDL_ConvertSurfaceFormat(decoded, kBackScreenFormat, 0);
  if (plain == nullptr) return nullptr;
  SDL_SetSurfaceBlendMode(plain, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(plain, SDL_FALSE, 0);
  if (!hasAlpha) SDL_SetColorKey(plain, SDL_TRUE, SDL_MapRGB(plain->format, 0, 0, 0));
  return plain;
}

// Result: the decoded file, or nullptr after logging why not.
SDL_Surface* Decode(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) {
    // A file that is there but cannot be read counts as undecodable, not as missing.
    if (access(path, F_OK) == 0) {
      LogUndecodablePicture(path);
    } else {
      LogMissingPicture(path);
    }
    return nullptr;
  }
  unsigned char header[kPngHeaderBytes] = {};
  const std::size_t count = SDL_RWread(file, header, 1, sizeof header);
  if (PngHeaderTooLarge(header, count) || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
    SDL_RWclose(file);
    LogUndecodablePicture(path);
    return nullptr;
  }
  SDL_Surface* decoded = IMG_Load_RW(file, 1);
  if (decoded == nullptr) LogUndecodablePicture(path);
  return decoded;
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
  SDL_Surface* decoded = Decode(path);
  if (decoded == nullptr) return -1;
  SDL_Surface* prepared = Prepare(decoded);
  SDL_FreeSurface(decoded);
  if (prepared == nullptr) {
    LogUndecodablePicture(path);
    return -1;
  }
  pictures.push_back(Picture{prepared, ScaledView(prepared)});
  return static_cast<int>(pictures.size() - 1);
}

}  // namespace tavolen::platform
