#pragma once
// Sound: load a recording by path, play it on channels. Loads complete or fail
// on a later turn of the loop; every callback runs on the loop.
//
// With no audio device the backend still works: playback is silent but lasts
// as long as the recording, so queues of recordings advance as with sound.

#include <functional>
#include <memory>
#include <string>

namespace lumeno::platform {

// One playback of a recording. The backend keeps a playing channel alive until
// it ends or is stopped, so a caller may drop its reference.
class SoundChannel {
 public:
  virtual ~SoundChannel() = default;

  // Volume from 0 to 1; values outside are clamped.
  virtual double volume() const = 0;
  virtual void setVolume(double volume) = 0;

  // Stops the playback at once. onEnded is not called for a stopped channel.
  virtual void stop() = 0;

  // True from play() until the last loop has ended or stop() was called.
  virtual bool isPlaying() const = 0;

  // Runs once, on the loop, after the last of its loops has finished playing.
  std::function<void()> onEnded;
};

// A recording being loaded or ready to play.
class Sound {
 public:
  enum class State { Loading, Ready, Failed };

  virtual ~Sound() = default;

  virtual State state() const = 0;

  // The length of one playback in seconds; 0 until Ready.
  virtual double lengthSeconds() const = 0;

  // Plays from `startSeconds` at volume 1, `loops` times in a row (1 plays it
  // once, 2 twice; below 1 counts as 1). Returns nullptr unless Ready.
  virtual std::shared_ptr<SoundChannel> play(double startSeconds = 0, int loops = 1) = 0;

  // Exactly one of these runs, on a later turn than SoundSystem::load. Set
  // them right after load(); dropping the Sound first means neither runs.
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onLoadError;
};

class SoundSystem {
 public:
  virtual ~SoundSystem() = default;

  // Starts loading the whole file at `path`, relative to the install folder
  // (absolute paths are taken as they are). Never blocks on the result and
  // never fails at once: a missing or undecodable file reports onLoadError.
  virtual std::shared_ptr<Sound> load(const std::string& path) = 0;
};

}  // namespace lumeno::platform
