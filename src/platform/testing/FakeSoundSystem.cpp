/*
 * Imitates a sound backend without playing audio. A loaded sound starts in the Loading state, and
 * the first result delivered settles it as Ready or Failed and calls the matching handler. A Ready
 * sound creates channels and also appends them to the system's list through channelLog, so the
 * system must outlive any playing done through its sounds.
 */
#include "platform/testing/FakeSoundSystem.h"

#include <algorithm>
#include <utility>

namespace lumeno::platform::testing {

void FakeChannel::setVolume(double volume) { volume_ = std::clamp(volume, 0.0, 1.0); }

void FakeChannel::stop() {
  // Stopping does not call onEnded; only finish does.
  stopped = true;
  playing_ = false;
}

void FakeChannel::finish() {
  if (!playing_) return;
  // Cleared before the handler runs, so the handler sees an ended channel and a nested finish
  // returns at once.
  playing_ = false;
  if (onEnded) {
    auto callback = onEnded;  // the handler may replace onEnded
    callback();
  }
}

std::shared_ptr<SoundChannel> FakeSound::play(double startSeconds, int loops) {
  if (state_ != State::Ready) return nullptr;
  auto channel = std::make_shared<FakeChannel>();
  channel->path = path;
  channel->startSeconds = startSeconds;
  channel->loops = std::max(loops, 1);
  if (channelLog) channelLog->push_back(channel);
  return channel;
}

void FakeSound::completeLoad(double lengthSeconds) {
  if (state_ != State::Loading) return;
  state_ = State::Ready;
  length_ = lengthSeconds;
  if (onLoaded) {
    auto callback = onLoaded;
    callback();
  }
}

void FakeSound::failLoad(const std::string& error) {
  if (state_ != State::Loading) return;
  state_ = State::Failed;
  if (onLoadError) {
    auto callback = onLoadError;
    callback(error);
  }
}

std::shared_ptr<Sound> FakeSoundSystem::load(const std::string& path) {
  auto sound = std::make_shared<FakeSound>();
  sound->path = path;
  sound->channelLog = &channels;
  loads.push_back(sound);
  if (!manualLoads) {
    // The weak pointer keeps the posted task from prolonging the sound's life. The entry in files
    // is read now, so later changes to it do not affect this load.
    std::weak_ptr<FakeSound> weak = sound;
    auto it = files.find(path);
    const bool exists = it != files.end();
    const double length = exists ? it->second : 0;
    scheduler_.post([weak, exists, length] {
      auto s = weak.lock();
      if (!s) return;
      if (exists)
        s->completeLoad(length);
      else
        s->failLoad("no such file");
    });
  }
  return sound;
}

std::vector<std::string> FakeSoundSystem::loadedPaths() const {
  std::vector<std::string> out;
  for (auto& s : loads) out.push_back(s->path);
  return out;
}

std::vector<std::string> FakeSoundSystem::playedPaths() const {
  std::vector<std::string> out;
  for (auto& c : channels) out.push_back(c->path);
  return out;
}

std::vector<std::shared_ptr<FakeChannel>> FakeSoundSystem::playingChannels() const {
  std::vector<std::shared_ptr<FakeChannel>> out;
  for (auto& c : channels)
    if (c->isPlaying()) out.push_back(c);
  return out;
}

}  // namespace lumeno::platform::testing
