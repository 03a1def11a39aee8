// Makes distance fields ahead of need on a few of the worker pool's threads, so that the UI
// thread finds the glyphs of a text done when it lays the text out. Jobs run in the order posted,
// urgent ones (a text being laid out now) first. Stopping (and destruction) drops the jobs still
// queued and waits for the ones under way, so no worker runs on once its owner is gone. Post and
// stop from one thread.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/core/TaskLane.hpp"

namespace brenvale {

class GlyphTable;

class GlyphWorkers {
 public:
  static constexpr unsigned kMaxThreads = 4;
  // One pool thread for each core this process may run on but the UI thread's, at least one and
  // at most kMaxThreads.
  static unsigned default_thread_count();

  explicit GlyphWorkers(unsigned threads = default_thread_count());
  ~GlyphWorkers();
  GlyphWorkers(const GlyphWorkers&) = delete;
  GlyphWorkers& operator=(const GlyphWorkers&) = delete;

  // Queues the making of a glyph reserved in table; false once stopped, and then the caller
  // cancels the reservation.
  bool post(std::shared_ptr<GlyphTable> table, std::uint32_t index, bool urgent = false);
  // Moves the queued job of a glyph to the front.
  void hurry(const GlyphTable* table, std::uint32_t index);
  // Cancels the queued jobs, waits for those under way, and refuses later posts.
  void stop();

 private:
  struct Job {
    std::shared_ptr<GlyphTable> table;
    std::uint32_t index = 0;
  };

  // One lane job: makes the glyph at the front of the queue, if any is left.
  void run_front();

  std::mutex mutex_;
  std::deque<Job> jobs_;
  bool stopped_ = false;
  TaskLane lane_;  // last: its jobs use the members above until it is idle
};

}  // namespace brenvale
