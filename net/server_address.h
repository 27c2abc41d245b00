// The server's address as the client reads it from the first line of ./IP.dat.
#pragma once

#include "platform/tcp.h"

namespace tavolen {

// The address file, relative to the working directory.
inline constexpr const char* kServerAddressPath = "./IP.dat";

// Parses a first line (at most its first 255 bytes): four '.'-separated segments, each converted on its
// own like C's atol (leading white space, optional sign, digits) clamped to signed 32 bits, of which
// the low 8 bits make the address byte. Result: 1 when the line holds exactly four segments (address
// written), else 0 (address untouched).
int ParseServerAddress(const char* line, platform::IPv4Address* address);

// Reads the first line of ./IP.dat and parses it. Result: 1 when the address is usable (written), else
// 0 with one line in the log saying why: the file is missing or unreadable, its first line is empty or
// holds a zero byte, or the line does not hold four segments.
int ReadServerAddress(platform::IPv4Address* address);

}  // namespace tavolen
