// HTTP GETs of text and pictures. Transfers run on the client's own worker thread (libcurl
// multi), started by the first request; pictures are decoded on a lane of the worker pool,
// several at once. Results reach their requests only in poll(), which the frame loop calls once
// per frame on the UI thread. Every other call is UI thread too. TLS certificates are verified;
// only http and https are spoken, redirects included.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/net/HttpRequest.hpp"

namespace brenvale {

// How a texture request's picture is decoded: the box it is shown in (a larger picture is
// scaled down into it) and the budget its pixels are charged to; see ImageCodec::Options.
struct TextureOptions {
  int fit_width = 0;
  int fit_height = 0;
  std::shared_ptr<PictureBudget> budget;
  // Keeps the downloaded file in the result, to be decoded again at another size.
  bool keep_bytes = false;
  // When set and false once the file is in, the picture is not decoded: the result holds the
  // file alone (as keep_bytes keeps it), checked only for a PNG or JPEG signature, for a
  // caller that decodes it when it is needed.
  std::shared_ptr<const std::atomic<bool>> decode_wanted;
};

class HttpClient {
 public:
  // Each limit, when reached, fails the request with an error text naming it.
  struct Limits {
    // A server that has not answered the connect by then is taken as unreachable.
    long connect_timeout_ms = 10'000;
    // Whole transfer, counted from the moment it leaves the per-host queue.
    long total_timeout_ms = 30'000;
    // Documents (catalog, promotion, notifications) are a few kilobytes.
    std::size_t max_text_bytes = 4u << 20;
    // Logo pictures are PNG or JPEG of at most a few megabytes.
    std::size_t max_picture_bytes = 16u << 20;
    long max_redirects = 5;
    // Decoded size cap: 4096 x 4096 is 64 MB of RGBA.
    std::uint64_t max_pixels = ImageCodec::kDefaultMaxPixels;
    // Transfers beyond this many to one scheme, host and port wait their turn, oldest first.
    std::size_t max_connections_per_host = 6;
  };

  HttpClient();
  explicit HttpClient(Limits limits);
  // Stops the worker, abandons every transfer; requests still held read as failed.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A GET whose body is kept as text.
  HttpRequestPtr get_text(std::string url);
  // A GET whose body is decoded (PNG or JPEG) into a new texture, as picture says.
  HttpRequestPtr get_texture(std::string url, TextureOptions picture = {});

  // Frame loop, UI thread: hands finished transfers to their requests. Never blocks.
  void poll();
  // Requests still held whose results have not reached them (a picture's decoding included).
  std::size_t pending() const;

  // The limits in force (a per-host cap below 1 counts as 1).
  const Limits& limits() const { return limits_; }

 private:
  struct Shared;
  class Worker;

  HttpRequestPtr start(std::string url, HttpRequest::Kind kind, TextureOptions picture = {});

  Limits limits_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<Worker> worker_;
  std::uint64_t next_id_ = 1;
  std::unordered_map<std::uint64_t, std::weak_ptr<HttpRequest>> live_;
};

}  // namespace brenvale
