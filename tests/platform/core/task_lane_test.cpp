// Lanes on one pool: a serial lane runs its jobs one at a time in the order posted, however
// many threads the pool has; a wider lane never runs more than its width at once; dropping
// leaves the job under way to finish; destruction runs what was posted, even jobs posted by
// jobs, and counts a job's own posts before the job stops counting.
#include "platform/core/TaskLane.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <vector>

namespace brenvale {
namespace {

TEST(TaskLane, ASerialLaneRunsItsJobsOneAtATimeInOrderOnAWidePool) {
  WorkerPool pool(4);
  std::vector<int> order;
  std::atomic<int> inside{0};
  bool overlapped = false;
  {
    TaskLane lane(1, pool);
    for (int i = 0; i < 500; ++i)
      lane.post([&, i] {
        overlapped |= ++inside > 1;
        order.push_back(i);
        --inside;
      });
  }
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(order.size(), 500u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(TaskLane, AWiderLaneRunsAtMostItsWidthAtOnce) {
  WorkerPool pool(6);
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  TaskLane lane(2, pool);
  for (int i = 0; i < 200; ++i)
    lane.post([&] {
      int now = ++inside;
      int seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::yield();
      --inside;
    });
  lane.wait_idle();
  EXPECT_GE(most.load(), 1);
  EXPECT_LE(most.load(), 2);
  EXPECT_EQ(lane.pending(), 0u);
}

TEST(TaskLane, DroppingKeepsTheJobUnderWayAndThrowsTheRestAway) {
  WorkerPool pool(2);
  TaskLane lane(1, pool);
  std::promise<void> started;
  std::promise<void> release;
  std::atomic<int> ran{0};
  lane.post([&, wait = release.get_future().share()] {
    started.set_value();
    wait.wait();
    ++ran;
  });
  for (int i = 0; i < 5; ++i) lane.post([&] { ++ran; });
  started.get_future().wait();
  EXPECT_EQ(lane.pending(), 6u);
  EXPECT_EQ(lane.drop_queued(), 5u);
  release.set_value();
  lane.wait_idle();
  EXPECT_EQ(ran.load(), 1);
}

TEST(TaskLane, AJobsOwnPostsCountBeforeItStopsCountingAndRunBeforeTheLaneIsGone) {
  WorkerPool pool(3);
  std::atomic<int> ran{0};
  std::vector<std::size_t> seen;
  {
    TaskLane lane(1, pool);
    lane.post([&] {
      lane.post([&] {
        seen.push_back(lane.pending());
        ++ran;
      });
      seen.push_back(lane.pending());
      ++ran;
    });
  }
  EXPECT_EQ(ran.load(), 2);
  EXPECT_EQ(seen, (std::vector<std::size_t>{2, 1}));
}

}  // namespace
}  // namespace brenvale
