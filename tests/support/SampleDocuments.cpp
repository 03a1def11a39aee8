// The polling loop of the sample content's tests.
#include "support/SampleDocuments.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace brenvale::test_support {

// An empty list is done at once, without a poll.
bool finish_requests(HttpClient& client, const std::vector<HttpRequestPtr>& requests) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  auto all_done = [&] {
    return std::ranges::all_of(requests, [](const HttpRequestPtr& r) { return r->is_done(); });
  };
  while (!all_done() && std::chrono::steady_clock::now() < deadline) {
    client.poll();
    std::this_thread::sleep_for(1ms);
  }
  // Asked afresh, so requests that finish in the last round before the 30 s deadline still count.
  return all_done();
}

}  // namespace brenvale::test_support
