// The bounds that keep the asset server answering under load: how many connections it
// holds and who gives way at the cap, how long a client may take over a request head, and
// how long it may stall.
#pragma once

#include <chrono>
#include <cstddef>

namespace brenvale {

struct ServerLimits {
  // Connections open at once. At the cap the server stops accepting and newcomers wait in
  // the kernel's backlog, in turn; a slot is freed for the next only by closing a connection
  // that loses nothing by it: idle after its answer (the idlest first), or slower than
  // slow_request_grace with its request. One whose request is being answered, or whose
  // request may be on its way, is never closed for room.
  std::size_t max_connections = 256;
  // At the cap, how long a connection's next request may take to arrive whole (a newcomer's
  // from its accept) before its slot may go to a client in the backlog; so silent and
  // trickling clients cannot lock others out for a whole header_timeout.
  std::chrono::milliseconds slow_request_grace{1000};
  // A whole request head must arrive within this, from its first byte; else 408.
  std::chrono::milliseconds header_timeout{10000};
  // A connection that sends nothing towards its next request is closed after this.
  std::chrono::milliseconds idle_timeout{5000};
  // An answer that makes no progress this long (the client stopped reading) is dropped.
  std::chrono::milliseconds send_timeout{10000};
  // After a last answer the client's remaining bytes are read and dropped this long, so
  // closing does not reset the connection before the client has read the answer.
  std::chrono::milliseconds linger_timeout{2000};
  // Bytes of a request head, its request line included; beyond, 431.
  std::size_t max_head_bytes = 8192;
  // Requests on one connection before the server closes it.
  std::size_t max_requests_per_connection = 100;
};

}  // namespace brenvale
