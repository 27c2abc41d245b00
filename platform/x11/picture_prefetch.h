// Decoding the game's pictures on a second thread while the window is being made. Start-up would
// otherwise decode them one after another after the window is up; the two together no longer add up.
#pragma once

#include "platform/x11/picture_decoder.h"

namespace tavolen::platform::x11 {

// Starts decoding every PNG file directly in ./pictures (at most 16, by name) on a second thread.
void StartPicturePrefetch();

// Takes the prefetched decoding of path, waiting for it when it is still under way.
// Result: true when path was prefetched (*result and *picture set; the picture moves to the caller).
bool TakePrefetchedPicture(const char* path, DecodeResult* result, DecodedPicture* picture);

// Waits for the thread and frees what was never taken.
void StopPicturePrefetch();

}  // namespace tavolen::platform::x11
