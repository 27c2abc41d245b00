/*
 * Keeps the log in a bounded memory buffer and, while a file is open, in that file too. LogLine
 * builds a timed line, hands it to Remember, then writes and flushes it to the file. KeepLogIn
 * first copies the buffer into the file it opens, so that lines logged before there was a file
 * appear there as well.
 */
#include "platform/log.h"

#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tavolen::platform {
namespace {

constexpr std::size_t kMemoryCapacity = 64 * 1024;

std::FILE* logFile = nullptr;
std::array<char, kMemoryCapacity + 1> memory{};
std::size_t memoryUsed = 0;
std::chrono::steady_clock::time_point openedAt = std::chrono::steady_clock::now();

// Keeps the newest bytes when the in-memory copy is full.
void Remember(const char* text, std::size_t length) {
  if (length > kMemoryCapacity) {
    text += length - kMemoryCapacity;
    length = kMemoryCapacity;
  }
  // With 65530 bytes held and 10 to come, drop is 4: the oldest 4 go, 65526 move to the front and
  // the new text fills the buffer to 65536. The two ranges overlap, hence memmove.
  if (memoryUsed + length > kMemoryCapacity) {
    const std::size_t drop = memoryUsed + length - kMemoryCapacity;
    std::memmove(memory.data(), memory.data() + drop, memoryUsed - drop);
    memoryUsed -= drop;
  }
  std::memcpy(memory.data() + memoryUsed, text, length);
  memoryUsed += length;
  memory[memoryUsed] = '\0';
}

}  // namespace

void OpenLog(const char* path) {
  CloseLog();
  memoryUsed = 0;
  memory[0] = '\0';
  openedAt = std::chrono::steady_clock::now();
  if (path != nullptr) KeepLogIn(path, LogFileStart::Afresh);
}

void KeepLogIn(const char* path, LogFileStart start) {
  CloseLog();
  if (start == LogFileStart::Afresh) std::remove(path);
  // Always at the end, even a fresh log: a refused copy may add its line while this one still writes.
  logFile = std::fopen(path, "a");
  if (logFile == nullptr) return;
  std::fwrite(memory.data(), 1, memoryUsed, logFile);
  std::fflush(logFile);
}

void CloseLog() {
  if (logFile != nullptr) std::fclose(logFile);
  logFile = nullptr;
}

void LogLine(const char* format, ...) {
  std::array<char, 1024> line{};
  const auto elapsed = std::chrono::steady_clock::now() - openedAt;
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  int used = std::snprintf(line.data(), line.size(), "%lldms: ", ms);
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(line.data() + used, line.size() - static_cast<std::size_t>(used),
                                     format, arguments);
  va_end(arguments);
  if (written > 0) used += written;
  // vsnprintf returns the length the whole text would need, so after a cut used can lie past the
  // end of line; strlen finds the real length.
  std::size_t length = std::strlen(line.data());
  if (length == 0 || line[length - 1] != '\n') {
    // A full line of 1023 bytes gives up its last byte to the newline.
    if (length == line.size() - 1) --length;
    line[length++] = '\n';
    line[length] = '\0';
  }
  Remember(line.data(), length);
  if (logFile != nullptr) {
    std::fwrite(line.data(), 1, length, logFile);
    std::fflush(logFile);
  }
}

void LogSecondCopy() { LogLine("二重起動されています、ソフトを終了します\n"); }

void LogMissingPicture(const char* path) { LogLine("グラフィックファイル %s がありません", path); }

void LogUndecodablePicture(const char* path) {
  LogLine("右記のグラフィックファイルのロードに失敗しました：%s \n", path);
}

const char* LogContents() { return memory.data(); }

}  // namespace tavolen::platform
