// Text for the artwork: glyphs rendered by SDL_ttf into a coverage mask, and the mask operations that
// give letters an outline and a soft shadow.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace pictures {

// The serif face of the title and the board's coordinates (Debian package fonts-urw-base35).
inline constexpr const char* kSerifFontPath = "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf";

// A grey-scale coverage picture (0..1 per pixel).
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  // The coverage at (x, y); 0 outside the mask.
  float At(int x, int y) const;
};

// Renders `text` in the font at `font_path` with glyphs `pixel_size` tall (the font's size in pixels),
// anti-aliased by rendering four times larger and averaging, with `padding` empty pixels on every side.
// Returns an empty mask when the font cannot be opened or the text cannot be rendered.
Mask RenderText(const char* font_path, int pixel_size, const std::string& text, int padding);

// The smallest box holding every pixel of the mask with visible coverage; right and bottom are exclusive.
struct InkBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
InkBox InkBounds(const Mask& mask);

// The mask grown by `radius` pixels in every direction (a soft-edged outline of the shapes).
Mask Spread(const Mask& mask, float radius);

// The mask blurred by three passes of a box filter `radius` pixels wide on each side.
Mask Blurred(const Mask& mask, int radius);

// Blends `colour(px, py)` over the canvas wherever the mask covers it, with the mask's top-left corner
// at (left, top); px, py are canvas coordinates of the pixel centre.
template <class ColourFunction>
void PaintMask(Canvas& canvas, const Mask& mask, int left, int top, ColourFunction colour) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const float coverage = mask.At(x, y);
      if (coverage > 0.0f) {
        const float px = static_cast<float>(left + x) + 0.5f;
        const float py = static_cast<float>(top + y) + 0.5f;
        canvas.Blend(left + x, top + y, Faded(colour(px, py), coverage));
      }
    }
  }
}

}  // namespace pictures
