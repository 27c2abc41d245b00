// The loaded pictures, named by small integer handles, ready to be drawn onto the back screen.
#pragma once

#include "platform/core/image.h"

namespace tavolen::platform::core {

// Draws the whole picture at its own size with its top-left corner at (x, y). Unknown handles draw nothing.
void BlitPicture(int handle, int x, int y, const Image& target);

// Draws the whole picture scaled to the rectangle from (left, top) to (right, bottom).
void BlitPictureStretched(int handle, int left, int top, int right, int bottom, const Image& target);

// Releases every picture; their handles name nothing afterwards.
void FreePictures();

}  // namespace tavolen::platform::core
