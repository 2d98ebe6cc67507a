#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "host/command_line/ending_signals.h"

namespace kestovar {

// Runs work(0) to work(count - 1) on `workers` threads and hands each result to deliver, on
// the calling thread, in index order and as soon as it is next. A worker starts an item only
// while fewer than `window` results wait for their turn, so memory stays bounded however
// many items there are. work must not throw; deliver may, and then the workers stop early.
// A signal that ends the process is taken by the calling thread, not by a worker, so that
// the output that deliver writes stops with it.
//
// An item can take less time than waking a thread: a worker takes the lock once an item, to
// hand in its result and take the next, the calling thread takes every result that is ready
// at once, and threads are woken only when they wait.
template <typename Result>
class OrderedPool {
 public:
  OrderedPool(int count, int window, const std::function<Result(int)>& work)
      : count_(count),
        window_(window),
        room_(window),
        slots_(static_cast<std::size_t>(window)),
        work_(work) {}

  void Run(int workers, const std::function<void(int, Result&)>& deliver) {
    std::vector<std::jthread> threads;
    {
      const EndingSignalsBlocked inherited;
      for (int i = 0; i < workers; ++i) threads.emplace_back([this] { Work(); });
    }
    try {
      std::vector<Result> taken;
      while (nextToDeliver_ < count_) DeliverReady(taken, deliver);
    } catch (...) {
      Stop();
      throw;
    }
  }

 private:
  // Item i waits in slot i % window: the item before it there was taken when it started.
  std::optional<Result>& Slot(int item) { return slots_[static_cast<std::size_t>(item % window_)]; }

  void Work() {
    for (;;) {
      room_.acquire();
      std::unique_lock lock(mutex_);
      if (stopping_ || nextToStart_ >= count_) {
        // The others that wait for room wait for nothing now.
        room_.release();
        return;
      }
      const int item = nextToStart_++;
      lock.unlock();
      Result result = work_(item);
      lock.lock();
      Slot(item).emplace(std::move(result));
      if (item == nextToDeliver_ && waitingForResult_) ready_.notify_one();
    }
  }

  // Waits for the next result, then delivers it and every one ready after it.
  void DeliverReady(std::vector<Result>& taken, const std::function<void(int, Result&)>& deliver) {
    taken.clear();
    {
      std::unique_lock lock(mutex_);
      waitingForResult_ = true;
      ready_.wait(lock, [&] { return Slot(nextToDeliver_).has_value(); });
      waitingForResult_ = false;
      for (int item = nextToDeliver_; item < count_ && Slot(item).has_value(); ++item) {
        taken.push_back(std::move(*Slot(item)));
        Slot(item).reset();
      }
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
      deliver(nextToDeliver_ + static_cast<int>(i), taken[i]);
    }
    {
      std::lock_guard lock(mutex_);
      nextToDeliver_ += static_cast<int>(taken.size());
    }
    room_.release(static_cast<std::ptrdiff_t>(taken.size()));
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.release();
  }

  const int count_;
  const int window_;
  std::mutex mutex_;
  // A worker takes a place in the window before it starts an item; each item delivered gives
  // one back. A semaphore wakes a waiting worker without waiting for it to wake.
  std::counting_semaphore<> room_;
  std::condition_variable ready_;  // for the calling thread: the next result is in
  std::vector<std::optional<Result>> slots_;
  const std::function<Result(int)>& work_;
  int nextToStart_ = 0;
  int nextToDeliver_ = 0;
  bool waitingForResult_ = false;
  bool stopping_ = false;
};

template <typename Result>
void RunInOrder(int count, int workers, int window, const std::function<Result(int)>& work,
                const std::function<void(int, Result&)>& deliver) {
  OrderedPool<Result>(count, window, work).Run(workers, deliver);
}

}  // namespace kestovar
