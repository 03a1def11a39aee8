// The shared threads: tasks posted from many threads all run, a waited task brings back its
// result and its exception, an urgent task overtakes the queue, and the pool joins only once
// what was queued has run.
#include "platform/core/WorkerPool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace brenvale {
namespace {

TEST(WorkerPool, EveryTaskPostedFromManyThreadsRunsBeforeThePoolIsGone) {
  std::atomic<int> ran{0};
  {
    WorkerPool pool(3);
    std::vector<std::thread> posters;
    for (int p = 0; p < 4; ++p)
      posters.emplace_back([&] {
        for (int i = 0; i < 250; ++i) ASSERT_TRUE(pool.post([&] { ++ran; }));
      });
    for (std::thread& t : posters) t.join();
  }
  EXPECT_EQ(ran.load(), 1000);
}

TEST(WorkerPool, AWaitedTaskBringsBackItsResultAndItsException) {
  WorkerPool pool(2);
  const std::thread::id caller = std::this_thread::get_id();
  EXPECT_NE(pool.submit([] { return std::this_thread::get_id(); }).get(), caller);
  EXPECT_EQ(pool.submit([] { return 6 * 7; }).get(), 42);
  auto failed = pool.submit([]() -> int { throw std::runtime_error("no"); });
  EXPECT_THROW(failed.get(), std::runtime_error);
}

TEST(WorkerPool, SizedByTheCoresItMayUseUnlessTold) {
  EXPECT_GE(WorkerPool().size(), 1u);
  EXPECT_EQ(WorkerPool(5).size(), 5u);
  EXPECT_EQ(&WorkerPool::shared(), &WorkerPool::shared());
}

TEST(WorkerPool, AnUrgentTaskGoesBeforeTheQueue) {
  WorkerPool pool(1);
  std::promise<void> release;
  std::promise<void> done;
  std::vector<int> order;  // written by the pool's one thread only
  ASSERT_TRUE(pool.post([wait = release.get_future().share()] { wait.wait(); }));
  ASSERT_TRUE(pool.post([&] { order.push_back(1); }));
  ASSERT_TRUE(pool.post([&] { order.push_back(2); }, true));
  ASSERT_TRUE(pool.post([&] { done.set_value(); }));
  release.set_value();
  done.get_future().wait();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace brenvale
