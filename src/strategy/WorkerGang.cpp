#include "strategy/WorkerGang.h"

#include <algorithm>

namespace zavuv {

WorkerGang::WorkerGang(int threads) : sync_(std::max(threads, 1)) {
  for (int t = 1; t < threads; ++t)
    workers_.emplace_back([this] {
      for (;;) {
        sync_.arrive_and_wait();   // a round starts, or the gang stops
        if (stop_) return;
        TakeTurns();
        sync_.arrive_and_wait();   // every job is through
      }
    });
}

WorkerGang::~WorkerGang() {
  stop_ = true;
  sync_.arrive_and_wait();
  for (std::thread& w : workers_) w.join();
}

void WorkerGang::TakeTurns() {
  for (std::size_t k; (k = next_.fetch_add(1)) < jobs_;) {
    try {
      (*job_)(k);
    } catch (...) {
      errors_[k] = std::current_exception();
    }
  }
}

void WorkerGang::Round(std::size_t jobs, const std::function<void(std::size_t)>& job,
                       const std::function<void()>& pinned) {
  jobs_ = jobs;
  job_ = &job;
  next_ = 0;
  errors_.assign(jobs, nullptr);
  pinnedError_ = nullptr;
  sync_.arrive_and_wait();   // the workers start
  if (pinned) {
    try {
      pinned();
    } catch (...) {
      pinnedError_ = std::current_exception();
    }
  }
  TakeTurns();
  sync_.arrive_and_wait();   // every job is through
}

}  // namespace zavuv
