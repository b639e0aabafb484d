// A few threads that work through rounds of jobs together: the calling thread and
// the workers take the jobs of a round in turn, and the round ends when every job is
// through. Between rounds the workers wait at a barrier, so a round costs no thread
// start; the gang stops and joins them when it goes (however the caller leaves).
#pragma once

#include <atomic>
#include <barrier>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace zavuv {

class WorkerGang {
 public:
  // The calling thread and threads - 1 workers (none when threads < 2).
  explicit WorkerGang(int threads);
  ~WorkerGang();
  WorkerGang(const WorkerGang&) = delete;
  WorkerGang& operator=(const WorkerGang&) = delete;

  // Runs pinned (when given) on the calling thread, then jobs 0 .. jobs - 1, each
  // once, on whichever thread takes it; returns when all are through. An exception
  // of a job is kept as that job's error, not thrown.
  void Round(std::size_t jobs, const std::function<void(std::size_t)>& job, const std::function<void()>& pinned);
  // The error of job k, and of the pinned job, in the last round (null: none).
  std::exception_ptr Error(std::size_t k) const { return errors_[k]; }
  std::exception_ptr PinnedError() const { return pinnedError_; }

 private:
  void TakeTurns();

  std::barrier<> sync_;
  std::vector<std::thread> workers_;
  bool stop_ = false;
  // The round: written by the calling thread before the barrier that starts it.
  std::size_t jobs_ = 0;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::atomic<std::size_t> next_{0};
  std::vector<std::exception_ptr> errors_;
  std::exception_ptr pinnedError_;
};

}  // namespace zavuv
