#pragma once
// Test sound system. Loads are recorded; by default a load of a path listed in
// `files` completes on the next turn of the FakeScheduler and any other path
// fails. Channels never end by themselves: the test ends them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Sound.h"
#include "platform/testing/FakeScheduler.h"

namespace lumeno::platform::testing {

class FakeSound;

class FakeChannel : public SoundChannel {
 public:
  double volume() const override { return volume_; }
  void setVolume(double volume) override;
  void stop() override;
  bool isPlaying() const override { return playing_; }

  // Ends the playback as if its last loop had finished: calls onEnded.
  void finish();

  std::string path;
  double startSeconds = 0;
  int loops = 1;
  bool stopped = false;

 private:
  friend class FakeSound;
  double volume_ = 1;
  bool playing_ = true;
};

class FakeSound : public Sound {
 public:
  State state() const override { return state_; }
  double lengthSeconds() const override { return state_ == State::Ready ? length_ : 0; }
  std::shared_ptr<SoundChannel> play(double startSeconds = 0, int loops = 1) override;

  // Delivers the load result now (the test stands in for the loop).
  void completeLoad(double lengthSeconds = 1.0);
  void failLoad(const std::string& error = "missing");

  std::string path;
  std::vector<std::shared_ptr<FakeChannel>>* channelLog = nullptr;

 private:
  State state_ = State::Loading;
  double length_ = 0;
};

class FakeSoundSystem : public SoundSystem {
 public:
  explicit FakeSoundSystem(FakeScheduler& scheduler) : scheduler_(scheduler) {}

  std::shared_ptr<Sound> load(const std::string& path) override;

  // Paths that load successfully, with their lengths in seconds.
  std::map<std::string, double> files;
  // When true, loads wait for the test to call completeLoad or failLoad.
  bool manualLoads = false;

  // Every load in order, and every playback in order.
  std::vector<std::shared_ptr<FakeSound>> loads;
  std::vector<std::shared_ptr<FakeChannel>> channels;

  std::vector<std::string> loadedPaths() const;
  std::vector<std::string> playedPaths() const;
  // The channels that are still playing (not finished or stopped).
  std::vector<std::shared_ptr<FakeChannel>> playingChannels() const;

 private:
  FakeScheduler& scheduler_;
};

}  // namespace lumeno::platform::testing
