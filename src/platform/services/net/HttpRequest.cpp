/*
 * Moves a request once from pending to done: complete() keeps the first result, and the destructor
 * calls abandon_ only if none came.
 */
#include "platform/services/net/HttpRequest.hpp"

#include <utility>

namespace brenvale {

HttpRequest::HttpRequest(Key, std::string url, Kind kind, std::function<void()> abandon)
    : url_(std::move(url)), kind_(kind), abandon_(std::move(abandon)) {}

HttpRequest::~HttpRequest() {
  if (!done_ && abandon_) abandon_();
}

Until HttpRequest::wait() const {
  return Until{[self = shared_from_this()] { return self->is_done(); }};
}

void HttpRequest::complete(Key, HttpResult result) {
  if (done_) return;
  done_ = true;
  result_ = std::move(result);
  // Frees what the callback captured.
  abandon_ = nullptr;
}

}  // namespace brenvale
