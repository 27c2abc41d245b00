#pragma once

namespace tavolen {

// Loads the nine pictures of the board screen into the ImageSet, in their fixed order. Results untested.
void LoadImageSet();

}  // namespace tavolen
