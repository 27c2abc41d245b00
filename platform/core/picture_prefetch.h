// Decoding the game's pictures on a second thread while the window is being made. Start-up would
// otherwise decode them one after another after the window is up. Once the game asks for pictures, its
// own thread decodes too: the one asked for when the second thread has not begun it, others while it
// waits for the second thread, so both cores work on the pictures until the last is done.
#pragma once

#include "platform/core/picture_decoder.h"

namespace tavolen::platform::core {

// Starts decoding every PNG file directly in ./pictures (at most 16; the largest files first) on a second
// thread.
void StartPicturePrefetch();

// Takes the decoding of a prefetched path: decodes it here when the second thread has not begun it, and
// decodes others while waiting for it otherwise. Result: true when path is one of the prefetched files
// (*result and *picture set; the picture moves to the caller).
bool TakePrefetchedPicture(const char* path, DecodeResult* result, DecodedPicture* picture);

// Waits for the thread and frees what was never taken.
void StopPicturePrefetch();

}  // namespace tavolen::platform::core
