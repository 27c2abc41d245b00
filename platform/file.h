// Reading the first line of a small text file, writing a small one.
#pragma once

namespace tavolen::platform {

// Reads the first line of the file at path into buffer: the bytes before the first CR LF pair (a lone
// LF stays in the line), at most size - 1 of them, then a zero byte. Reads no more than size bytes.
// Result: the number of bytes in the line (0 or more), or -1 when the file cannot be opened or read
// (buffer then holds an empty text).
int ReadFirstLine(const char* path, char* buffer, int size);

// Writes the size bytes of text to a new file at path (an older one of that name is replaced).
// Result: 0 when every byte was written and the file closed, -1 otherwise.
int WriteWholeFile(const char* path, const char* text, int size);

}  // namespace tavolen::platform
