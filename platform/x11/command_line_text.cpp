/*
 * Prints one text to the chosen stream and flushes it at once.
 */
#include "platform/command_line_text.h"

#include <cstdio>
#include <cstring>

namespace tavolen::platform {

void ShowCommandLineText(const char* text, bool complaint) {
  std::FILE* stream = complaint ? stderr : stdout;
  std::fputs(text, stream);
  const std::size_t length = std::strlen(text);
  // The length is tested first, since an empty text has no last character.
  if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace tavolen::platform
