// The server's listening socket on a numeric address: bound, listening and non-blocking,
// or the reason it could not be, in words a person can act on.
#pragma once

#include <string>

#include "platform/core/Result.hpp"
#include "server/UniqueFd.hpp"

namespace brenvale {

struct ListeningSocket {
  UniqueFd fd;
  int port = 0;  // the bound one, when port 0 asked for any

  // host is an IPv4 or IPv6 address, or "localhost"; names are not looked up, so a typo
  // fails at once instead of waiting on a resolver.
  static Result<ListeningSocket> open(const std::string& host, int port);
};

}  // namespace brenvale
