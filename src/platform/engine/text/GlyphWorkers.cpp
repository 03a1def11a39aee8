// The glyph queue and its lane of the worker pool.
#include "platform/engine/text/GlyphWorkers.hpp"

#include <algorithm>

#include "platform/core/Cores.hpp"
#include "platform/engine/text/GlyphTable.hpp"

namespace brenvale {

unsigned GlyphWorkers::default_thread_count() {
  // The subtraction is signed, so a single core gives 0 and is raised to 1, while 8 cores give 7
  // and are cut to 4.
  return static_cast<unsigned>(std::clamp(usable_cores() - 1, 1, static_cast<int>(kMaxThreads)));
}

GlyphWorkers::GlyphWorkers(unsigned threads) : lane_(std::max(1u, threads)) {}

GlyphWorkers::~GlyphWorkers() {
  stop();
}

// The queue holds the jobs, so that hurry can reorder them; each lane job makes the front one.
bool GlyphWorkers::post(std::shared_ptr<GlyphTable> table, std::uint32_t index, bool urgent) {
  {
    std::scoped_lock lock(mutex_);
    if (stopped_) return false;
    Job job{std::move(table), index};
    urgent ? jobs_.push_front(std::move(job)) : jobs_.push_back(std::move(job));
  }
  // Posts one lane job per queue entry without tying it to that entry: run_front takes whatever
  // stands in front when it starts, so urgent and hurried glyphs overtake without touching the
  // lane.
  lane_.post([this] { run_front(); });
  return true;
}

void GlyphWorkers::hurry(const GlyphTable* table, std::uint32_t index) {
  std::scoped_lock lock(mutex_);
  auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
    return job.table.get() == table && job.index == index;
  });
  // A job that a worker has already popped is not found here, and nothing changes.
  if (it == jobs_.end() || it == jobs_.begin()) return;
  Job job = std::move(*it);
  jobs_.erase(it);
  jobs_.push_front(std::move(job));
}

// Setting the flag and emptying the queue under one lock keeps a later post from adding a job. The
// reservations are cancelled after unlocking, so the table's lock is not taken inside this one. A
// second call, as from the destructor, finds an empty queue.
void GlyphWorkers::stop() {
  std::deque<Job> dropped;
  {
    std::scoped_lock lock(mutex_);
    stopped_ = true;
    dropped.swap(jobs_);
  }
  lane_.drop_queued();
  for (const Job& job : dropped) job.table->cancel(job.index);
  lane_.wait_idle();
}

void GlyphWorkers::run_front() {
  Job job;
  {
    std::scoped_lock lock(mutex_);
    if (jobs_.empty()) return;
    job = std::move(jobs_.front());
    jobs_.pop_front();
  }
  job.table->run(job.index);
}

}  // namespace brenvale
