// Parts of one piece of work at once: each part runs once, on several threads when the pool has
// them free, and all of them on the caller when every pool thread is taken; the call returns only
// after the last part has.
#include "platform/core/ParallelFor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace brenvale {
namespace {

TEST(ParallelFor, EachPartRunsOnceAndAllHaveReturnedWhenTheCallDoes) {
  WorkerPool pool(4);
  for (int count : {1, 2, 7, 300}) {
    std::vector<std::atomic<int>> runs(count);
    parallel_for(pool, count, 5, [&](int i) {
      std::this_thread::yield();
      ++runs[i];
    });
    for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << count << " parts, part " << i;
  }
}

TEST(ParallelFor, PartsShareThePoolsFreeThreadsWithTheCaller) {
  WorkerPool pool(3);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> arrived{0};
  // Each of the first parts waits for the others to start, so they must run at once.
  parallel_for(pool, 4, 4, [&](int) {
    ++arrived;
    while (arrived.load() < 4) std::this_thread::yield();
    std::scoped_lock lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(threads.size(), 4u);
  EXPECT_TRUE(threads.count(std::this_thread::get_id()));
}

TEST(ParallelFor, TheCallerDoesEveryPartWhenThePoolIsBusy) {
  WorkerPool pool(1);
  std::promise<void> release;
  ASSERT_TRUE(pool.post([wait = release.get_future().share()] { wait.wait(); }));
  std::atomic<int> on_caller{0};
  const std::thread::id caller = std::this_thread::get_id();
  parallel_for(pool, 50, 8, [&](int) { on_caller += std::this_thread::get_id() == caller; });
  EXPECT_EQ(on_caller.load(), 50);
  release.set_value();
}

TEST(ParallelFor, NothingRunsForNoParts) {
  WorkerPool pool(2);
  bool ran = false;
  parallel_for(pool, 0, 2, [&](int) { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace brenvale
