#include "platform/sdl/BackgroundWorker.h"

#include <utility>

#include <SDL.h>

namespace lumeno::platform {

BackgroundWorker::BackgroundWorker() {
  // SDL works out the processor's features (and from them its memory
  // alignment for audio) the first time it needs them, without a lock: a
  // thread that asks while another is still at it sees a half-made answer,
  // and the mixer's first MP3 decode then fails as "Unrecognized audio
  // format" while the picture worker converts a surface. Working it out here,
  // before the worker exists, leaves the workers nothing to race for.
  SDL_SIMDGetAlignment();
  thread_ = std::thread([this] {
    work();
    // The jobs call SDL, which keeps its error text and other state per
    // thread; SDL frees that itself only for threads it started.
    SDL_TLSCleanup();
  });
}

BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void BackgroundWorker::run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundWorker::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace lumeno::platform
