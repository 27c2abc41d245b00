/*
 * Lists the PNG files of one folder, then decodes them in name order on a worker thread while
 * callers collect the results by path. The list is fixed before the worker starts and cleared only
 * after it is joined, so the worker reads paths and the count without the lock. The guard covers
 * the results, and the condition variable tells a waiting caller that another one is ready.
 */
#include "platform/x11/picture_prefetch.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace tavolen::platform::x11 {
namespace {

constexpr const char* kPicturesFolder = "./pictures/";
constexpr std::size_t kMaxPictures = 16;

struct Prefetched {
  std::array<char, 128> path{};
  DecodeResult result = DecodeResult::Missing;
  DecodedPicture picture;
  bool done = false;
  bool taken = false;
};

std::array<Prefetched, kMaxPictures> entries;
std::size_t entryCount = 0;
std::mutex guard;
std::condition_variable decoded;
std::thread worker;

// Result: true when the name ends in ".png".
bool IsPng(const char* name) {
  const std::size_t length = std::strlen(name);
  return length > 4 && std::strcmp(name + length - 4, ".png") == 0;
}

// Lists the folder's PNG files, sorted by name, into entries.
void ListPictures() {
  entryCount = 0;
  DIR* folder = opendir(kPicturesFolder);
  if (folder == nullptr) return;
  for (const dirent* entry = readdir(folder); entry != nullptr && entryCount < kMaxPictures;
       entry = readdir(folder)) {
    if (!IsPng(entry->d_name)) continue;
    Prefetched& next = entries[entryCount];
    next = Prefetched{};
    const int written = std::snprintf(next.path.data(), next.path.size(), "%s%s", kPicturesFolder, entry->d_name);
    // A path that does not fit is not counted, and the next file reuses its slot. The folder takes
    // 11 characters, so names of up to 116 fit beside the terminating null.
    if (written > 0 && static_cast<std::size_t>(written) < next.path.size()) ++entryCount;
  }
  closedir(folder);
  std::sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entryCount),
            [](const Prefetched& a, const Prefetched& b) { return std::strcmp(a.path.data(), b.path.data()) < 0; });
}

void DecodeAll() {
  for (std::size_t i = 0; i < entryCount; ++i) {
    DecodedPicture picture;
    const DecodeResult result = DecodePicture(entries[i].path.data(), &picture);
    // Locked only after decoding, so a caller can take a finished picture while the next one is
    // being decoded.
    const std::lock_guard<std::mutex> lock(guard);
    entries[i].result = result;
    entries[i].picture = std::move(picture);
    entries[i].done = true;
    decoded.notify_all();
  }
}

}  // namespace

void StartPicturePrefetch() {
  // Joins an earlier worker first: assigning to a thread that is still joinable would end the
  // process.
  StopPicturePrefetch();
  ListPictures();
  if (entryCount > 0) worker = std::thread(DecodeAll);
}

bool TakePrefetchedPicture(const char* path, DecodeResult* result, DecodedPicture* picture) {
  std::unique_lock<std::mutex> lock(guard);
  for (std::size_t i = 0; i < entryCount; ++i) {
    Prefetched& entry = entries[i];
    // The path must match the listed spelling exactly, "./pictures/" included. A picture already
    // taken has been moved out, so a second request gets false.
    if (entry.taken || std::strcmp(entry.path.data(), path) != 0) continue;
    // Waiting releases the guard, which the worker needs to store the result; failed decodings are
    // marked done too.
    decoded.wait(lock, [&entry] { return entry.done; });
    entry.taken = true;
    *result = entry.result;
    *picture = std::move(entry.picture);
    return true;
  }
  return false;
}

void StopPicturePrefetch() {
  if (worker.joinable()) worker.join();
  for (std::size_t i = 0; i < entryCount; ++i) {
    entries[i] = Prefetched{};
  }
  entryCount = 0;
}

}  // namespace tavolen::platform::x11
