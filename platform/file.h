// Reading the first line of a small text file.
#pragma once

namespace tavolen::platform {

// Reads the first line of the file at path into buffer: the bytes before the first CR LF pair (a lone
// LF stays in the line), at most size - 1 of them, then a zero byte. Reads no more than size bytes.
// Result: the number of bytes in the line (0 or more), or -1 when the file cannot be opened or read
// (buffer then holds an empty text).
int ReadFirstLine(const char* path, char* buffer, int size);

}  // namespace tavolen::platform
