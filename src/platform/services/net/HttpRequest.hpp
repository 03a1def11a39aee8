// One HTTP GET made by HttpClient: a frame task polls it or awaits it, then reads its result.
// Lives and is read on the UI thread only; the client fills it in HttpClient::poll.
// Releasing the last reference to an unfinished request abandons its transfer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameTask.hpp"
#include "platform/core/Texture.hpp"

namespace brenvale {

// What a finished request brought back.
struct HttpResult {
  // True when the transfer completed with a status below 400 (and, for a picture, it decoded).
  bool ok = false;
  // Why it failed: the transfer's error, the status line ("HTTP/1.1 404 Not Found"), a limit.
  std::string error;
  // The last response's status code; 0 when no response arrived.
  long status = 0;
  // The body of a text request (also kept for an error status); empty for pictures.
  std::string text;
  // The decoded picture of a texture request that succeeded.
  TexturePtr texture;
  // Its file as downloaded, when the request asked to keep it.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

class HttpClient;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  enum class Kind { Text, Texture };

  // Only HttpClient makes requests.
  class Key {
    Key() = default;
    friend class HttpClient;
  };
  // abandon is called if the request goes away unfinished.
  HttpRequest(Key, std::string url, Kind kind, std::function<void()> abandon);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // The address asked for, and whether the body is kept as text or decoded as a picture.
  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }

  // True once the result is in (success or failure); it never changes afterwards.
  bool is_done() const { return done_; }
  // A frame-task wait for completion: `co_await request->wait();`. It holds the request.
  Until wait() const;

  // The result, meaningful once is_done(); the accessors below are its fields.
  const HttpResult& result() const { return result_; }
  bool ok() const { return result_.ok; }
  const std::string& error() const { return result_.error; }
  const std::string& text() const { return result_.text; }
  const TexturePtr& texture() const { return result_.texture; }

  // The client hands over the result (UI thread); later calls are ignored.
  void complete(Key, HttpResult result);

 private:
  std::string url_;
  Kind kind_;
  std::function<void()> abandon_;
  bool done_ = false;
  HttpResult result_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

}  // namespace brenvale
