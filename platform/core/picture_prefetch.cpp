#include "platform/core/picture_prefetch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace tavolen::platform::core {
namespace {

constexpr const char* kPicturesFolder = "./pictures/";
constexpr std::size_t kMaxPictures = 16;

enum class Stage { Waiting, Decoding, Done, Taken };

struct Prefetched {
  std::array<char, 128> path{};
  off_t bytes = 0;
  Stage stage = Stage::Waiting;
  DecodeResult result = DecodeResult::Missing;
  DecodedPicture picture;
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

// Lists the folder's PNG files into entries, the largest first: they take longest, and the game's
// thread can take on the small ones meanwhile.
void ListPictures() {
  entryCount = 0;
  DIR* folder = opendir(kPicturesFolder);
  if (folder == nullptr) return;
  for (const dirent* entry = readdir(folder); entry != nullptr && entryCount < kMaxPictures;
       entry = readdir(folder)) {
    if (!IsPng(entry->d_name)) continue;
    Prefetched& next = entries[entryCount];
    next = Prefetched{};
    const int written =
        std::snprintf(next.path.data(), next.path.size(), "%s%s", kPicturesFolder, entry->d_name);
    struct stat status {};
    if (stat(next.path.data(), &status) == 0) next.bytes = status.st_size;
    if (written > 0 && static_cast<std::size_t>(written) < next.path.size()) ++entryCount;
  }
  closedir(folder);
  std::sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entryCount),
            [](const Prefetched& a, const Prefetched& b) { return a.bytes > b.bytes; });
}

// Decodes an entry that the caller has marked Decoding, without holding the lock meanwhile.
void Decode(Prefetched& entry, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  DecodedPicture picture;
  const DecodeResult result = DecodePicture(entry.path.data(), &picture);
  lock.lock();
  entry.result = result;
  entry.picture = std::move(picture);
  entry.stage = Stage::Done;
  decoded.notify_all();
}

// Result: the first entry nobody has begun to decode, or nullptr.
Prefetched* NextWaiting() {
  for (std::size_t i = 0; i < entryCount; ++i) {
    if (entries[i].stage == Stage::Waiting) return &entries[i];
  }
  return nullptr;
}

// Decodes the next entry nobody has begun. Result: false when there was none.
bool DecodeNextWaiting(std::unique_lock<std::mutex>& lock) {
  Prefetched* next = NextWaiting();
  if (next == nullptr) return false;
  next->stage = Stage::Decoding;
  Decode(*next, lock);
  return true;
}

void DecodeAll() {
  std::unique_lock<std::mutex> lock(guard);
  while (DecodeNextWaiting(lock)) {
  }
}

}  // namespace

void StartPicturePrefetch() {
  StopPicturePrefetch();
  ListPictures();
  if (entryCount > 0) worker = std::thread(DecodeAll);
}

bool TakePrefetchedPicture(const char* path, DecodeResult* result, DecodedPicture* picture) {
  std::unique_lock<std::mutex> lock(guard);
  for (std::size_t i = 0; i < entryCount; ++i) {
    Prefetched& entry = entries[i];
    if (entry.stage == Stage::Taken || std::strcmp(entry.path.data(), path) != 0) continue;
    if (entry.stage == Stage::Waiting) {
      entry.stage = Stage::Decoding;
      Decode(entry, lock);
    }
    // While the second thread is at this one, this thread decodes others rather than wait idle.
    while (entry.stage == Stage::Decoding && DecodeNextWaiting(lock)) {
    }
    decoded.wait(lock, [&entry] { return entry.stage == Stage::Done; });
    entry.stage = Stage::Taken;
    *result = entry.result;
    *picture = std::move(entry.picture);
    return true;
  }
  return false;
}

void StopPicturePrefetch() {
  if (worker.joinable()) worker.join();
  for (std::size_t i = 0; i < entryCount; ++i) entries[i] = Prefetched{};
  entryCount = 0;
}

}  // namespace tavolen::platform::core
