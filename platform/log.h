// Log.txt: the layer's plain-text diagnostic log in the working directory, begun afresh at each start
// (a copy refused because another runs adds its line to the running copy's log instead).
#pragma once

namespace tavolen::platform {

// Deletes the file at path (Log.txt in the working directory by default) and begins a new log there;
// with nullptr the log is kept in memory only. Called by StartKit.
void OpenLog(const char* path = "Log.txt");

// How a log file is taken up: deleted and begun afresh, or added to at its end.
enum class LogFileStart { Afresh, Appended };

// Writes the log, from now on, to the file at path as well, first the lines logged since OpenLog. A
// copy of the game that is not allowed to run appends, so the running copy's log stays whole.
void KeepLogIn(const char* path, LogFileStart start);

// Flushes and closes Log.txt; later lines go to the in-memory copy only.
void CloseLog();

// Appends one line (a newline is added unless the text ends in one) to Log.txt and to the in-memory copy.
#if defined(__MINGW32__)
// MinGW's printf checks follow Microsoft's runtime; the log formats with the C99 one.
#define TAVOLEN_LOG_FORMAT gnu_printf
#else
#define TAVOLEN_LOG_FORMAT printf
#endif
void LogLine(const char* format, ...) __attribute__((format(TAVOLEN_LOG_FORMAT, 1, 2)));

// The fixed entries of the log.
void LogSecondCopy();
void LogMissingPicture(const char* path);
void LogUndecodablePicture(const char* path);

// Result: everything logged since OpenLog, as one zero-terminated text (at most the last 64 KiB).
const char* LogContents();

}  // namespace tavolen::platform
