// The UI thread and the worker meet only in Shared, under its mutex: the UI side queues
// starts and cancels, the worker queues finished results. Everything curl touches (easy
// handles, buffers, the per-host queue) belongs to the worker thread alone.
#include "platform/services/net/HttpClient.hpp"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Cores.hpp"
#include "platform/core/TaskLane.hpp"

namespace brenvale {

namespace {

constexpr int kIdleWaitMs = 1000;  // the worker sleeps at most this long without news

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Built on the UI thread in start() and moved through Shared to the worker.
struct Job {
  std::uint64_t id = 0;
  std::string url;
  HttpRequest::Kind kind = HttpRequest::Kind::Text;
  TextureOptions picture;
};

struct Finished {
  std::uint64_t id = 0;
  HttpResult result;
};

// Lives behind a unique_ptr because curl is given raw pointers to it and to its error buffer: its
// address must stay the same while the easy handle is in use.
struct Transfer {
  Job job;
  std::string host;  // scheme, host and port: the unit of the connection cap
  std::size_t cap = 0;
  EasyPtr easy;
  std::string body;
  bool too_large = false;
  std::string status_line;
  char error[CURL_ERROR_SIZE] = {};
};

HttpResult failure(std::string error) {
  HttpResult result;
  result.error = std::move(error);
  return result;
}

// The flag is one for the whole process, so several clients initialise curl a single time between
// them.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string url_part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK) return {};
  std::string result = text;
  curl_free(text);
  return result;
}

// An unparsable address gets a key of its own; curl then reports why it is unusable.
std::string host_key(const std::string& address) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
    return address;
  }
  return url_part(url.get(), CURLUPART_SCHEME) + "://" + url_part(url.get(), CURLUPART_HOST) + ":" +
         url_part(url.get(), CURLUPART_PORT);
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t length = size * count;
  // The body never grows past cap, so the subtraction cannot wrap. With a cap of 100 and 90 bytes
  // held, 10 more are taken and 11 abort the transfer.
  if (length > t.cap - t.body.size()) {
    t.too_large = true;
    return 0;  // anything but length aborts the transfer
  }
  t.body.append(data, length);
  return length;
}

// curl passes one header line a call, status lines included. "HTTP/1.1 404 Not Found\r\n" is kept
// without its line end, ready to serve as an error text. The full length is returned even for
// ignored lines, since any other value aborts the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
      line.remove_suffix(1);
    }
    t.status_line = line;  // the last response's line wins (redirects, 100 Continue)
  }
  return size * count;
}

}  // namespace

// Held through shared_ptr by the client, the worker and each decoding job, and weakly by the
// requests' abandon callbacks, so none of them depends on another's lifetime.
struct HttpClient::Shared {
  std::mutex mutex;
  std::vector<Job> to_start;
  std::vector<std::uint64_t> to_cancel;
  std::vector<Finished> finished;
  bool stopping = false;
  CURLM* multi = nullptr;  // set while the worker lives, for waking it

  // Caller holds mutex.
  void wake() {
    // Null before the first request and after the worker is gone. A wakeup sent while the worker
    // is not polling makes its next poll return at once, so a command queued just after
    // take_commands() does not wait out the sleep.
    if (multi) curl_multi_wakeup(multi);
  }
};

class HttpClient::Worker {
 public:
  Worker(const Limits& limits, std::shared_ptr<Shared> shared)
      : limits_(limits), shared_(std::move(shared)), multi_(curl_multi_init()) {
    shared_->multi = multi_;
    // Started last, when every member that run() uses has been built.
    thread_ = std::thread([this] { run(); });
  }

  // The order matters: the thread is joined before its curl state is touched from here, and multi
  // is cleared under the mutex before the handle is destroyed, so that a request released later
  // wakes nothing.
  ~Worker() {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stopping = true;
      shared_->wake();
    }
    // Joined with the mutex released, because the worker needs it in take_commands() to see
    // stopping.
    thread_.join();
    decoders_.drop_queued();  // the requests read as failed; the ones under way finish
    {
      std::lock_guard lock(shared_->mutex);
      shared_->multi = nullptr;
    }
    // Easy handles leave the multi handle before active_.clear() frees them, and the multi handle
    // goes last.
    for (auto& [easy, t] : active_) curl_multi_remove_handle(multi_, easy);
    active_.clear();
    curl_multi_cleanup(multi_);
  }

 private:
  void run() {
    // With CURLOPT_NOSIGNAL curl leaves SIGPIPE alone, and a TLS write to a peer that hung up
    // would end the process; blocked in this thread, the write fails with EPIPE instead.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (take_commands()) {
      start_queued();
      int running = 0;
      curl_multi_perform(multi_, &running);
      // After a finish the loop goes round without sleeping, so start_queued() can use the freed
      // connection at once.
      if (!collect_finished()) curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
    }
  }

  // False once the client is stopping.
  bool take_commands() {
    std::vector<Job> jobs;
    std::vector<std::uint64_t> cancels;
    {
      std::lock_guard lock(shared_->mutex);
      if (shared_->stopping) return false;
      // Swapped out so that the UI thread is not held up while addresses are parsed and transfers
      // are cancelled.
      jobs.swap(shared_->to_start);
      cancels.swap(shared_->to_cancel);
    }
    // Starts go before cancels: a request made and released between two rounds is in both lists,
    // and its cancel finds it only once it is queued.
    for (auto& job : jobs) queue(std::move(job));
    for (auto id : cancels) cancel(id);
    return true;
  }

  void queue(Job job) {
    auto t = std::make_unique<Transfer>();
    // Host and cap are read from job before it is moved away below.
    t->host = host_key(job.url);
    t->cap =
        job.kind == HttpRequest::Kind::Text ? limits_.max_text_bytes : limits_.max_picture_bytes;
    t->job = std::move(job);
    waiting_.push_back(std::move(t));
  }

  void cancel(std::uint64_t id) {
    std::erase_if(waiting_, [id](const auto& t) { return t->job.id == id; });
    auto it = std::find_if(active_.begin(), active_.end(),
                           [id](const auto& entry) { return entry.second->job.id == id; });
    // No match means the transfer has already ended, perhaps with its picture still being decoded;
    // that result is posted and poll() finds nobody to give it to.
    if (it == active_.end()) return;
    release(*it->second);
    active_.erase(it);
  }

  // Starts waiting transfers, oldest first, whose host has a free connection.
  void start_queued() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      auto used = per_host_.find((*it)->host);
      // A full host is stepped over, not waited for. With a cap of 6, the seventh transfer to one
      // host stays queued while a later one to another host starts.
      if (used != per_host_.end() && used->second >= limits_.max_connections_per_host) {
        ++it;
        continue;
      }
      begin(std::move(*it));
      // begin() has taken the transfer, even if it could not start it; only the empty pointer is
      // erased here.
      it = waiting_.erase(it);
    }
  }

  void begin(std::unique_ptr<Transfer> t) {
    t->easy.reset(curl_easy_init());
    if (!t->easy) {
      // Both failures return before the slot is counted, so release() must not be called for them.
      post(*shared_, {t->job.id, failure("could not start a transfer")});
      return;
    }
    configure(*t);
    if (curl_multi_add_handle(multi_, t->easy.get()) != CURLM_OK) {
      post(*shared_, {t->job.id, failure("could not start a transfer")});
      return;
    }
    ++per_host_[t->host];
    // Read before the move: the order in which emplace's arguments are evaluated is not fixed.
    CURL* easy = t->easy.get();
    active_.emplace(easy, std::move(t));
  }

  void configure(Transfer& t) {
    CURL* e = t.easy.get();
    curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.max_redirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.total_timeout_ms);
    // Stops a transfer early when the server states its length; on_body() enforces the same cap
    // when it does not.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Brenvale/1.0");
    // curl keeps this pointer and the two &t below, but copies the URL string.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  }

  // Removes a transfer from the multi handle and frees its connection slot.
  void release(Transfer& t) {
    curl_multi_remove_handle(multi_, t.easy.get());
    // Hosts without a transfer leave the map, so it does not grow with every host ever asked.
    if (--per_host_[t.host] == 0) per_host_.erase(t.host);
  }

  // True when some transfer finished (a connection slot may have come free).
  bool collect_finished() {
    bool any = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active_.find(msg->easy_handle);
      if (it == active_.end()) continue;
      CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
      // Moved out so that the easy handle outlives its map entry: finish() still reads the status
      // from it and removes it from the multi handle.
      auto t = std::move(it->second);
      active_.erase(it);
      finish(*t, code);
      any = true;
    }
    return any;
  }

  // Takes the transfer out of curl, then either posts its result or, for a picture that arrived
  // whole, passes the body on for decoding. The connection slot is free before the decoding
  // starts.
  void finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    release(t);
    HttpResult r = outcome(t, code, status);
    if (r.ok && t.job.kind == HttpRequest::Kind::Texture) {
      decode_later(t.job, std::move(t.body), std::move(r));
      return;
    }
    post(*shared_, {t.job.id, std::move(r)});
  }

  // Pictures are decoded on the worker pool, so that one transfer's decoding holds up
  // neither the others nor the UI thread.
  void decode_later(Job& job, std::string body, HttpResult r) {
    // Captures copies and moved values, not the worker, whose transfer is destroyed as soon as
    // finish() returns.
    decoders_.post([shared = shared_, max_pixels = limits_.max_pixels, id = job.id,
                    picture = std::move(job.picture), body = std::move(body),
                    r = std::move(r)]() mutable {
      decode(max_pixels, picture, body, r);
      post(*shared, {id, std::move(r)});
    });
  }

  static void decode(std::uint64_t max_pixels, const TextureOptions& p, const std::string& body,
                     HttpResult& r) {
    const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(body.data()),
                                              body.size()};
    // Without a flag the picture is decoded now. The flag is read when the job runs, so a change
    // made during the download still counts.
    const bool later = p.decode_wanted && !p.decode_wanted->load();
    if (later) {
      r.ok = ImageCodec::is_png(bytes) || ImageCodec::is_jpeg(bytes);
      // Bytes of neither kind are given to the decoder just for its error text.
      if (!r.ok) r.error = ImageCodec::decode(bytes).error();
    } else {
      DecodedImage image =
          ImageCodec::decode(bytes, {max_pixels, p.fit_width, p.fit_height, p.budget});
      r.ok = image.ok();
      r.error = image.error();
      if (image) r.texture = std::move(image).value();
    }
    // A picture that failed keeps no bytes, even with keep_bytes set.
    if (r.ok && (p.keep_bytes || later))
      r.bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  }

  // Size is tested first, because on_body()'s abort also reaches here as a curl error, which would
  // hide the real reason. The body of a picture request is left in t for finish() to pass on.
  HttpResult outcome(Transfer& t, CURLcode code, long status) const {
    HttpResult r;
    r.status = status;
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "response larger than " + std::to_string(t.cap) + " bytes";
    } else if (code != CURLE_OK) {
      // curl may leave the buffer empty; the general text for the code then stands in.
      r.error = t.error[0] ? t.error : curl_easy_strerror(code);
    } else if (status >= 400) {
      r.error = t.status_line.empty() ? "HTTP status " + std::to_string(status) : t.status_line;
      if (t.job.kind == HttpRequest::Kind::Text) r.text = std::move(t.body);
    } else {
      r.ok = true;  // a picture is decoded afterwards, and may still fail
      if (t.job.kind == HttpRequest::Kind::Text) r.text = std::move(t.body);
    }
    return r;
  }

  // Called from the worker and from the decoding jobs; static, so that a job needs Shared alone.
  static void post(Shared& shared, Finished f) {
    std::lock_guard lock(shared.mutex);
    shared.finished.push_back(std::move(f));
  }

  const Limits limits_;
  std::shared_ptr<Shared> shared_;
  CURLM* multi_;
  std::deque<std::unique_ptr<Transfer>> waiting_;
  // Keyed by easy handle, which is what curl's finish messages carry.
  std::map<CURL*, std::unique_ptr<Transfer>> active_;
  // Counts active transfers only; a host that is absent has none.
  std::map<std::string, std::size_t> per_host_;
  std::thread thread_;
  // One core is left free where possible: 8 usable cores give 7 decoders, 1 still gives 1.
  TaskLane decoders_{static_cast<unsigned>(std::max(usable_cores() - 1, 1))};
};

HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : limits_(limits), shared_(std::make_shared<Shared>()) {
  // A cap of 0 would leave every transfer waiting for ever.
  limits_.max_connections_per_host = std::max<std::size_t>(limits_.max_connections_per_host, 1);
}

HttpClient::~HttpClient() {
  // The worker goes first, so nothing more is posted. Results that no poll() has handed over are
  // lost, and their requests fail below.
  worker_.reset();
  for (auto& [id, weak] : live_) {
    if (auto request = weak.lock()) {
      request->complete(HttpRequest::Key{}, failure("HTTP client closed"));
    }
  }
}

HttpRequestPtr HttpClient::get_text(std::string url) {
  return start(std::move(url), HttpRequest::Kind::Text);
}

HttpRequestPtr HttpClient::get_texture(std::string url, TextureOptions picture) {
  return start(std::move(url), HttpRequest::Kind::Texture, std::move(picture));
}

HttpRequestPtr HttpClient::start(std::string url, HttpRequest::Kind kind, TextureOptions picture) {
  std::uint64_t id = next_id_++;
  // Holds Shared weakly, as a request may outlive the client; its release then does nothing.
  auto abandon = [weak = std::weak_ptr<Shared>(shared_), id] {
    auto shared = weak.lock();
    if (!shared) return;
    std::lock_guard lock(shared->mutex);
    shared->to_cancel.push_back(id);
    shared->wake();
  };
  auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, url, kind, std::move(abandon));
  // Kept as a weak_ptr, so the client does not keep alive a request its caller has dropped.
  live_.emplace(id, request);
  // A client never asked costs nothing: curl and the worker start with the first request.
  if (!worker_) {
    init_curl_once();
    worker_ = std::make_unique<Worker>(limits_, shared_);
  }
  std::lock_guard lock(shared_->mutex);
  shared_->to_start.push_back({id, std::move(url), kind, std::move(picture)});
  shared_->wake();
  return request;
}

void HttpClient::poll() {
  std::vector<Finished> finished;
  {
    std::lock_guard lock(shared_->mutex);
    // The lock is held for the swap only; requests are completed without it.
    finished.swap(shared_->finished);
  }
  for (auto& f : finished) {
    auto it = live_.find(f.id);
    // The request was dropped and its entry swept by an earlier poll().
    if (it == live_.end()) continue;
    if (auto request = it->second.lock())
      request->complete(HttpRequest::Key{}, std::move(f.result));
    live_.erase(it);
  }
  // Sweeps out requests dropped unfinished, since a cancelled transfer posts no result that would
  // remove them.
  std::erase_if(live_, [](const auto& entry) { return entry.second.expired(); });
}

std::size_t HttpClient::pending() const {
  // Requests dropped since the last poll() are still listed, so they are left out of the count
  // here.
  return static_cast<std::size_t>(std::count_if(
      live_.begin(), live_.end(), [](const auto& entry) { return !entry.second.expired(); }));
}

}  // namespace brenvale
