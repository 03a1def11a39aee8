// The worker threads and their queue.
#include "platform/engine/text/GlyphWorkers.hpp"

#include <algorithm>
#include <system_error>

#include "platform/core/Cores.hpp"
#include "platform/engine/text/GlyphTable.hpp"

namespace brenvale {

unsigned GlyphWorkers::default_thread_count() {
  return static_cast<unsigned>(std::clamp(usable_cores() - 1, 1, static_cast<int>(kMaxThreads)));
}

GlyphWorkers::GlyphWorkers(unsigned threads) : thread_count_(std::max(1u, threads)) {}

GlyphWorkers::~GlyphWorkers() {
  stop();
}

bool GlyphWorkers::post(std::shared_ptr<GlyphTable> table, std::uint32_t index, bool urgent) {
  {
    std::scoped_lock lock(mutex_);
    if (stopped_ || (threads_.empty() && !start_locked())) return false;
    Job job{std::move(table), index};
    urgent ? jobs_.push_front(std::move(job)) : jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void GlyphWorkers::hurry(const GlyphTable* table, std::uint32_t index) {
  std::scoped_lock lock(mutex_);
  auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
    return job.table.get() == table && job.index == index;
  });
  if (it == jobs_.end() || it == jobs_.begin()) return;
  Job job = std::move(*it);
  jobs_.erase(it);
  jobs_.push_front(std::move(job));
}

void GlyphWorkers::stop() {
  std::deque<Job> dropped;
  std::vector<std::thread> threads;
  {
    std::scoped_lock lock(mutex_);
    stopped_ = true;
    dropped.swap(jobs_);
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (const Job& job : dropped) job.table->cancel(job.index);
  for (std::thread& t : threads) t.join();
}

// Starts the threads; without any (the system refuses them) posting is refused for good.
bool GlyphWorkers::start_locked() {
  try {
    while (threads_.size() < thread_count_) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    stopped_ = threads_.empty();
  }
  return !threads_.empty();
}

void GlyphWorkers::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopped_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job.table->run(job.index);
  }
}

}  // namespace brenvale
