/*
 * Reads the first line of a file or writes a whole file, each in one call that opens and closes it
 * and keeps nothing afterwards.
 */
#include "platform/file.h"

#include <cstdio>

namespace tavolen::platform {

int ReadFirstLine(const char* path, char* buffer, int size) {
  if (size <= 0) return -1;
  buffer[0] = '\0';
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return -1;
  const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(size - 1), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    buffer[0] = '\0';
    return -1;
  }
  int length = static_cast<int>(read);
  // "ab\r\ncd" matches at i = 2, so the line is "ab"; without a pair, every byte read stays.
  for (int i = 0; i + 1 < length; ++i) {
    if (buffer[i] == '\r' && buffer[i + 1] == '\n') {
      length = i;
      break;
    }
  }
  buffer[length] = '\0';
  return length;
}

int WriteWholeFile(const char* path, const char* text, int size) {
  if (size < 0) return -1;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return -1;
  const std::size_t written = std::fwrite(text, 1, static_cast<std::size_t>(size), file);
  // Buffered bytes may fail to reach the file only at the close, so its result counts too.
  const bool closed = std::fclose(file) == 0;
  return written == static_cast<std::size_t>(size) && closed ? 0 : -1;
}

}  // namespace tavolen::platform
