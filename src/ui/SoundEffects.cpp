/*
 * Each play() adds a node to active_ whose handlers hold an iterator to it; finished() moves the
 * node to retired_, which the next play() empties.
 */
#include "ui/SoundEffects.h"

namespace lumeno {

SoundEffects::~SoundEffects() {
  for (Playback& p : active_) {
    p.sound->onLoaded = nullptr;
    p.sound->onLoadError = nullptr;
    if (p.channel) p.channel->onEnded = nullptr;
  }
}

void SoundEffects::play(const std::string& path) {
  retired_.clear();
  active_.push_front(Playback{sound_.load(path), nullptr});
  // List iterators survive other insertions and the splice, so the handlers can keep this one.
  const Entry entry = active_.begin();
  entry->sound->onLoaded = [this, entry] { loaded(entry); };
  entry->sound->onLoadError = [this, entry](const std::string&) { finished(entry); };
}

void SoundEffects::loaded(Entry entry) {
  entry->channel = entry->sound->play(0, 1);
  if (!entry->channel) {
    finished(entry);
    return;
  }
  entry->channel->onEnded = [this, entry] { finished(entry); };
}

void SoundEffects::finished(Entry entry) {
  // The callback that got here is running; the playback is kept until later.
  retired_.splice(retired_.end(), active_, entry);
}

}  // namespace lumeno
