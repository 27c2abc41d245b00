// The server's address as the client reads it from the first line of ./IP.dat.
#pragma once

#include <array>

#include "platform/tcp.h"

namespace tavolen {

// The address file, relative to the working directory.
inline constexpr const char* kServerAddressPath = "./IP.dat";

// The server as the first line names it: four '.'-separated numbers (an IPv4 address, read as it always
// was), or else an IPv6 address or a host name, which the TCP layer takes as text.
struct ServerAddress {
  platform::IPv4Address ipv4{};  // the address when host is empty
  std::array<char, 256> host{};  // an IPv6 address (without brackets; a zone kept) or a host name
  int port = 0;                  // the port the line ends in; 0 when it names none (the game's port)
};

// Finds the port a first line (at most its first 255 bytes) may end in: a ':' and decimal digits, white
// space after them dropped. Only a ':' after the ']' of a line that begins with '[' does so, or the one ':'
// of a line that holds no other (an IPv6 address without brackets holds at least two, none of them a
// port's). *hostLength is set to the length of what stands before the port's ':' (the whole line when it
// names none), which is read as a line without a port. Result: the port, 1 to 65535; 0 when the line
// names none; -1 when what follows the ':' is not a number from 1 to 65535.
int FindServerPort(const char* line, int* hostLength);

// Parses a first line (at most its first 255 bytes): four '.'-separated segments, each converted on its
// own like C's atol (leading white space, optional sign, digits) clamped to signed 32 bits, of which
// the low 8 bits make the address byte. Result: 1 when the line holds exactly four segments, no ':' and
// does not begin with '[' (address written), else 0 (address untouched): an IPv6 address with an IPv4
// tail is never read as four segments.
int ParseServerAddress(const char* line, platform::IPv4Address* address);

// Parses a first line (at most its first 255 bytes, its port taken off) that is not four segments:
// white space around it is dropped; what is left is an IPv6 address (hex digits, ':' and '.', with or
// without brackets, a zone after '%') or a host name (letters, digits and hyphens in dot-separated labels
// of at most 63 bytes, 253 bytes in all, a final '.' allowed; the last label is not a number, which the
// system would read as an IPv4 address). Result: 1 with the address or name written to host (brackets
// dropped), else 0 (host untouched).
int ParseServerHost(const char* line, std::array<char, 256>& host);

// Reads the first line of ./IP.dat (ended by CR LF or by a lone LF), takes its port off and parses the
// rest, as four segments first. Result: 1 when the server is usable (written), else 0 with one line in
// the log saying why: the file is missing or unreadable, its first line is empty or holds a zero byte,
// it ends in a port that is not one, or the rest is none of the forms.
int ReadServerAddress(ServerAddress* server);

}  // namespace tavolen
