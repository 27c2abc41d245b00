// The game's text: glyphs of the characters it draws, rendered once at start-up for sizes 16 and 32
// without anti-aliasing, then copied into 32-bit images without allocating anything.
#pragma once

#include "platform/core/image.h"

namespace tavolen::platform::core {

// Renders printable ASCII and every character of AtlasTexts() in the game's font at both sizes.
// Result: true when the atlas was built (on false, text draws nothing).
bool BuildTextAtlas();

void FreeTextAtlas();

// Result: the atlas size (16 or 32) nearest to size.
int NearestFontSize(int size);

// Draws UTF-8 text with its top-left corner at (x, y) into the image, writing pixel only inside clip.
// Characters outside the atlas leave a blank cell: half a cell for ASCII and for each byte of malformed
// UTF-8, a full cell otherwise.
void DrawGlyphs(const Image& target, const Rect& clip, int x, int y, const char* text, int size, Pixel pixel);

// Result: how far DrawGlyphs advances to the right for the text at that size, in pixels.
int TextWidth(const char* text, int size);

// Result: the height of one line of text at that size, in pixels.
int LineHeight(int size);

}  // namespace tavolen::platform::core
