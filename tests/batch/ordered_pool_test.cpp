/*
 * Runs RunInOrder with one callback that makes a result and one that receives it. The making side
 * may run on several threads, so it records the started items in atomics. Those are compared with
 * the window during delivery or after the run.
 */
#include "batch/ordered_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace kestovar {
namespace {

// Later items finish first, so order comes only from the pool.
std::chrono::microseconds Delay(int item) { return std::chrono::microseconds((item * 7919) % 500); }

TEST(OrderedPool, DeliversInOrderAndStartsNoMoreThanTheWindowAhead) {
  for (const int workers : {1, 3, 8}) {
    const int window = 2 * workers;
    std::atomic<int> furthestStarted{-1};
    std::vector<int> delivered;
    RunInOrder<int>(
        200, workers, window,
        [&](int item) {
          int seen = furthestStarted.load();
          // Raises the maximum without a lock. A failed exchange reloads seen: if item 6 loses to
          // a thread that stored 7, the loop ends and 7 stays.
          while (item > seen && !furthestStarted.compare_exchange_weak(seen, item)) {
          }
          std::this_thread::sleep_for(Delay(item));
          return item * item;
        },
        [&](int item, int& square) {
          EXPECT_EQ(square, item * item);
          EXPECT_LT(furthestStarted.load(), item + window) << "window overrun";
          delivered.push_back(item);
        });
    ASSERT_EQ(delivered.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(delivered[i], i) << workers << " workers";
  }
}

TEST(OrderedPool, AFailureToDeliverStopsTheWorkers) {
  std::atomic<int> started{0};
  EXPECT_THROW(RunInOrder<int>(
                   10000, 4, 8,
                   [&](int item) {
                     ++started;
                     return item;
                   },
                   [&](int item, int&) {
                     if (item == 3) throw std::runtime_error("output failed");
                   }),
               std::runtime_error);
  // The window of 8 lets at most items 0 to 10 start before item 3 is delivered, eleven in all, so
  // a pool that stops at the failure stays within 12.
  EXPECT_LE(started.load(), 4 + 8);
}

TEST(OrderedPool, MoreWorkersThanItemsAndNoItemsAtAll) {
  for (const int count : {0, 1, 2}) {
    int delivered = 0;
    RunInOrder<int>(
        count, 16, 32, [](int item) { return item; }, [&](int, int&) { ++delivered; });
    EXPECT_EQ(delivered, count);
  }
}

}  // namespace
}  // namespace kestovar
