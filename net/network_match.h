// The steps of a network match: the server's wait for the client, sending the local move, polling for
// the remote move once per frame, and the end of the connection. Includes the move message and the
// server-address file, so this one header gives the match loop all it needs.
#pragma once

#include "net/move_message.h"
#include "net/server_address.h"

namespace tavolen {

inline constexpr int kGamePort = 50091;

struct RemoteMove {
  int column;
  int row;
};

// Server: listens on the game port and pumps messages until Esc is held, the window is closed, or a
// connection has been accepted (its handle then becomes the server's handle). A connection already lost
// with nothing to read is closed and passed over. Until one connection has delivered a whole frame, every
// connection accepted is watched (ServerPollMove): the first to deliver one becomes the match's.
// eachPass, when given, runs at every pass of the wait before it pumps: the wait screen draws there what
// it has learnt meanwhile.
void WaitForClient(void (*eachPass)() = nullptr);

// Client: sends the move on the connection made at an earlier move while it is established (logged once
// per connection); otherwise reads ./IP.dat, connects (to the port the line ends in, else the game's
// port) and sends it. After a failed read or connect the
// client's handle is -1 and nothing is sent.
void ClientSendMove(int column, int row);

// Server: sends the move on the server's handle, unless it is -1.
void ServerSendMove(int column, int row);

// Client, once per frame while White is to move: takes the oldest whole frame that has arrived (at most
// the 256 bytes of the receive buffer; the rest of a longer frame is dropped, and later frames wait for
// later polls), draws the receive buffer at (0, 0) and presents at once. Result: 1 when the move it
// carries may be applied (written to *move); 0 when no frame waited or the move lies off the board or
// on an occupied cell (logged).
int ClientPollMove(RemoteMove* move);

// Server, once per frame while Black is to move: as ClientPollMove, without drawing. Until the client's
// first move has arrived it first takes new connections into the watch, and the first connection that
// holds a whole frame becomes the server's handle; the others are closed, one log line each (the watch
// holds at most 4: a newcomer then closes the oldest).
int ServerPollMove(RemoteMove* move);

// Shutdown, client role: closes the client's connection.
void CloseClientConnection();

// Shutdown, server role: pumps until the server's connection is reported lost (at once without one, and
// before the client's first move, when the watched connections are closed) or the window is closed,
// then shows "切断しました" at (0, 16) and waits for a key.
void WaitForDisconnect();

// Back to the start state: both handles -1, both receive buffers zero, the game port.
void ResetNetworkMatch();

// Makes the steps listen on and connect to another port than kGamePort (tests run side by side).
void SetMatchPort(int port);

}  // namespace tavolen
