// Text rendering through SDL_ttf with supersampling, and mask filters.
#include "lettering.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

namespace {

// How many times larger the glyphs are rendered before they are averaged down.
constexpr int kOversample = 4;

// The alpha channel of a rendered text surface, averaged down by kOversample.
Mask AverageDown(SDL_Surface* text, int padding) {
  Mask mask;
  // The extra 1 makes room for a partial last block: a width of 10 gives 10 / 4 + 1 = 3 columns,
  // and x = 9 lands in column 2. An exact multiple leaves the last column empty.
  mask.width = text->w / kOversample + 1 + 2 * padding;
  mask.height = text->h / kOversample + 1 + 2 * padding;
  mask.values.assign(static_cast<std::size_t>(mask.width * mask.height), 0.0f);
  const auto* bytes = static_cast<const std::uint8_t*>(text->pixels);
  // Sixteen samples of 255 add up to exactly full coverage, 1.
  const float weight = 1.0f / (255.0f * kOversample * kOversample);
  for (int y = 0; y < text->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * text->pitch);
    for (int x = 0; x < text->w; ++x) {
      const int mx = x / kOversample + padding;
      const int my = y / kOversample + padding;
      // The top byte of an ARGB8888 word is alpha, so the surface must already be in that format.
      mask.values[static_cast<std::size_t>(my * mask.width + mx)] +=
          static_cast<float>(row[x] >> 24) * weight;
    }
  }
  return mask;
}

// One box-filter pass along x (horizontal) or y.
Mask BoxPass(const Mask& mask, int radius, bool horizontal) {
  Mask out = mask;
  const float weight = 1.0f / static_cast<float>(2 * radius + 1);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      // Samples beyond the border count as 0 while the divisor stays 2 * radius + 1, so ink close
      // to the border loses coverage unless the mask has enough padding.
      float sum = 0.0f;
      for (int k = -radius; k <= radius; ++k) {
        sum += horizontal ? mask.At(x + k, y) : mask.At(x, y + k);
      }
      out.values[static_cast<std::size_t>(y * mask.width + x)] = sum * weight;
    }
  }
  return out;
}

}  // namespace

float Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return 0.0f;
  }
  return values[static_cast<std::size_t>(y * width + x)];
}

Mask RenderText(const char* font_path, int pixel_size, const std::string& text, int padding) {
  TTF_Font* font = TTF_OpenFont(font_path, pixel_size * kOversample);
  if (font == nullptr) {
    return Mask{};
  }
  // Hinting would fit the outlines to the enlarged pixel grid, not to the final one.
  TTF_SetFontHinting(font, TTF_HINTING_NONE);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (rendered == nullptr) {
    return Mask{};
  }
  // Gives AverageDown the 32-bit layout it reads, whatever format SDL_ttf returned.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) {
    return Mask{};
  }
  Mask mask = AverageDown(argb, padding);
  SDL_FreeSurface(argb);
  return mask;
}

InkBox InkBounds(const Mask& mask) {
  // Starts inside out so that the first inked pixel sets all four sides. A mask without ink keeps
  // left = width and right = 0, so callers must expect right below left.
  InkBox box{mask.width, mask.height, 0, 0};
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.At(x, y) > 0.05f) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
  }
  return box;
}

Mask Spread(const Mask& mask, float radius) {
  Mask out = mask;
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      float best = 0.0f;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
          // With radius 2, coverage is full up to distance 1.5, half at 2 and gone at 2.5, which
          // gives the soft edge.
          const float falloff = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          // Taking the maximum and not the sum keeps overlapping neighbours from pushing coverage
          // above that of the source.
          best = std::max(best, mask.At(x + dx, y + dy) * falloff);
        }
      }
      out.values[static_cast<std::size_t>(y * mask.width + x)] = best;
    }
  }
  return out;
}

// Three box passes come close to a Gaussian blur. Running x and then y equals averaging a square
// window but reads far fewer pixels. Ink travels up to 3 * radius pixels, so radius 2 needs 6
// pixels of padding, as the mask keeps its size.
Mask Blurred(const Mask& mask, int radius) {
  Mask out = mask;
  for (int pass = 0; pass < 3; ++pass) {
    out = BoxPass(BoxPass(out, radius, true), radius, false);
  }
  return out;
}

}  // namespace pictures
