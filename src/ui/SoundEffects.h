#pragma once
// Short one-shot sounds (the button clicks): each play() loads the file afresh
// and plays it once as soon as it has loaded, so quick repeats overlap. A file
// that cannot be loaded stays silent. Nothing is cached.

#include <list>
#include <memory>
#include <string>

#include "platform/Sound.h"

namespace lumeno {

class SoundEffects {
 public:
  // `sound` must outlive this object.
  explicit SoundEffects(platform::SoundSystem& sound) : sound_(sound) {}
  // Loads still on their way are dropped and channels still playing play on,
  // but nothing calls back into this object any more.
  ~SoundEffects();
  SoundEffects(const SoundEffects&) = delete;
  SoundEffects& operator=(const SoundEffects&) = delete;

  // Starts a fresh playback of `path` (relative to the install folder), once,
  // at volume 1, when its load completes.
  void play(const std::string& path);

  // Plays in progress: loading, or playing and not yet ended.
  int activeCount() const { return static_cast<int>(active_.size()); }

 private:
  struct Playback {
    std::shared_ptr<platform::Sound> sound;
    std::shared_ptr<platform::SoundChannel> channel;
  };
  using Entry = std::list<Playback>::iterator;
  void loaded(Entry entry);
  void finished(Entry entry);

  platform::SoundSystem& sound_;
  // The sound is held until its playback ends: a dropped sound reports no
  // load, and the channel may need the recording's data while it plays.
  std::list<Playback> active_;
  // Playbacks that have ended, let go on the next play(): their callbacks may
  // still be running when they end.
  std::list<Playback> retired_;
};

}  // namespace lumeno
