#pragma once
// Sound on SDL2_mixer. Files are decoded whole on a background thread and
// reported through the loop; each playback takes a mixer channel of its own
// (more are allocated as needed), and the mixer's end-of-playback callback,
// which runs on the audio thread, only posts to the loop.
//
// When no audio device can be opened the app still runs: files are decoded as
// usual (on SDL's output-less "dummy" driver) and each playback ends through a
// timer after the recording's length times its loop count, in silence.

#include <memory>
#include <string>

#include "platform/Sound.h"

namespace lumeno::platform {

class BackgroundWorker;
class Scheduler;

class MixerSoundSystem : public SoundSystem {
 public:
  struct Options {
    // The folder relative paths start from, ending in "/"; empty: the app's
    // data folder (InstallFiles::dataFolder).
    std::string installFolder;
    // False plays silently as if no audio device could be opened (tests).
    bool openDevice = true;
  };

  // Opens the audio device (or the silent path). Results and ends of playback
  // are posted to `scheduler`, which must outlive this object. One sound
  // system at a time: the mixer is one per process.
  explicit MixerSoundSystem(Scheduler& scheduler);
  MixerSoundSystem(Scheduler& scheduler, Options options);
  // Stops every channel (no onEnded) and closes the device. Sounds that are
  // still held then fail to play.
  ~MixerSoundSystem() override;

  MixerSoundSystem(const MixerSoundSystem&) = delete;
  MixerSoundSystem& operator=(const MixerSoundSystem&) = delete;

  std::shared_ptr<Sound> load(const std::string& path) override;

  // True when playback reaches an audio device, false when it is silent.
  bool hasDevice() const;

  struct Core;  // the state shared with sounds, channels and posted tasks

 private:
  std::shared_ptr<Core> core_;
  std::unique_ptr<BackgroundWorker> worker_;
};

}  // namespace lumeno::platform
