#pragma once
// One worker thread that runs jobs one after another, in the order given.
// Decoding (sounds, pictures) runs here so the event loop never waits on it;
// a job hands its result back by posting to the loop.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lumeno::platform {

class BackgroundWorker {
 public:
  BackgroundWorker();
  // Finishes the job that is running, drops the ones still queued and joins.
  ~BackgroundWorker();

  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Queues `job` to run on the worker thread after the jobs queued before it.
  void run(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lumeno::platform
