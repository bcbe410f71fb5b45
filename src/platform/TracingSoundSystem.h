#pragma once
// TracingSoundSystem: a sound system that writes one log line for every
// recording it starts playing ("sound: <path>") and otherwise does exactly
// what the sound system it wraps does. The app puts it in front of the real
// one when the environment says LUMENO_TRACE=sounds, so that tests and
// content authors can see what was spoken, in order.

#include <memory>
#include <string>

#include "platform/Sound.h"

namespace lumeno::platform {

class TracingSoundSystem : public SoundSystem {
 public:
  // The prefix of every trace line.
  static constexpr const char* LinePrefix = "sound: ";

  // `inner` must outlive this object.
  explicit TracingSoundSystem(SoundSystem& inner) : inner_(inner) {}

  std::shared_ptr<Sound> load(const std::string& path) override;

 private:
  SoundSystem& inner_;
};

}  // namespace lumeno::platform
