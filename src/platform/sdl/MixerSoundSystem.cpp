#include "platform/sdl/MixerSoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/MissingFileLog.h"
#include "platform/Scheduler.h"
#include "platform/sdl/BackgroundWorker.h"
#include "platform/sdl/InstallFiles.h"

namespace lumeno::platform {

namespace {

constexpr int OutputFrequency = 44100;
constexpr int OutputChannels = 2;
constexpr int OutputFrames = 1024;  // about 23 ms a buffer
constexpr int FirstChannelCount = 16;

class MixerChannel;

using ChunkPtr = std::shared_ptr<Mix_Chunk>;

ChunkPtr ownChunk(Mix_Chunk* chunk) { return ChunkPtr(chunk, [](Mix_Chunk* c) { Mix_FreeChunk(c); }); }

// Starts SDL's audio and the mixer on the current audio driver; on failure
// leaves both closed and says why in `error`.
bool openMixer(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) debugLog(std::string("no MP3 decoder: ") + Mix_GetError());
  if (Mix_OpenAudio(OutputFrequency, MIX_DEFAULT_FORMAT, OutputChannels, OutputFrames) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

int mixerVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

struct MixerSoundSystem::Core : std::enable_shared_from_this<MixerSoundSystem::Core> {
  enum class Mode {
    Device,  // playing on the audio device; the mixer reports ends
    Silent,  // decoding only; timers report ends
    None     // not even decoding works: every load fails
  };

  Core(Scheduler& s, std::string folder)
      : scheduler(s),
        installFolder(std::move(folder)),
        failedLoads("recording", "it is passed over in silence", installFolder) {}

  Scheduler& scheduler;
  Mode mode = Mode::None;
  std::string installFolder;  // ends in "/"
  // Loads that fail are logged here, once per path and reason (and once per
  // missing folder).
  MissingFileLog failedLoads;
  double bytesPerSecond = 0;
  int bytesPerFrame = 0;

  // The channel that owns each mixer channel. A mixer channel stays taken
  // from play until its end (natural or halted) has been seen on the loop, so
  // a late end report can never be taken for the next playback on it.
  std::vector<std::shared_ptr<MixerChannel>> owners;
  // Silent playbacks, each waiting for its timer.
  std::map<MixerChannel*, std::shared_ptr<MixerChannel>> silent;

  std::shared_ptr<SoundChannel> play(const ChunkPtr& chunk, double startSeconds, int loops);
  void startSilent(const std::shared_ptr<MixerChannel>& channel, double seconds);
  int freeMixerChannel();
  void mixerChannelDone(int index);
  void stop(MixerChannel& channel);
  void closeAll();
};

namespace {

// The mixer's end-of-playback callback: it runs on the audio thread (or in
// Mix_HaltChannel) with the audio locked, so it only posts to the loop.
std::atomic<MixerSoundSystem::Core*> activeCore{nullptr};

void onMixerChannelDone(int index) {
  MixerSoundSystem::Core* core = activeCore.load();
  if (!core) return;
  core->scheduler.post([weak = core->weak_from_this(), index] {
    if (auto c = weak.lock()) c->mixerChannelDone(index);
  });
}

class MixerChannel : public SoundChannel {
 public:
  explicit MixerChannel(std::weak_ptr<MixerSoundSystem::Core> core) : core_(std::move(core)) {}

  double volume() const override { return volume_; }

  void setVolume(double volume) override {
    volume_ = std::clamp(std::isnan(volume) ? 0.0 : volume, 0.0, 1.0);
    if (playing_ && mixerIndex >= 0) Mix_Volume(mixerIndex, mixerVolume(volume_));
  }

  void stop() override {
    if (!playing_) return;
    playing_ = false;
    if (auto core = core_.lock()) core->stop(*this);
  }

  bool isPlaying() const override { return playing_; }

  // The last loop has finished: reports it once unless stopped before.
  void end() {
    if (!playing_) return;
    playing_ = false;
    auto ended = onEnded;  // the handler may drop the last reference to us
    if (ended) ended();
  }

  // Ends without a report (the sound system closes).
  void forget() { playing_ = false; }

  int mixerIndex = -1;          // the mixer channel while it plays on the device
  Scheduler::TimerId timer = 0;  // the end timer while it plays silently
  ChunkPtr chunk;                // what the mixer reads while it plays

 private:
  std::weak_ptr<MixerSoundSystem::Core> core_;
  double volume_ = 1;
  bool playing_ = true;
};

class MixerSound : public Sound {
 public:
  explicit MixerSound(std::weak_ptr<MixerSoundSystem::Core> core) : core_(std::move(core)) {}

  State state() const override { return state_; }
  double lengthSeconds() const override { return state_ == State::Ready ? length_ : 0; }

  std::shared_ptr<SoundChannel> play(double startSeconds, int loops) override {
    if (state_ != State::Ready) return nullptr;
    auto core = core_.lock();
    if (!core) return nullptr;
    return core->play(chunk_, startSeconds, loops);
  }

  // On the loop: the result of the background decode.
  void finishLoad(ChunkPtr chunk, double length, const std::string& error) {
    if (chunk) {
      chunk_ = std::move(chunk);
      length_ = length;
      state_ = State::Ready;
      auto loaded = onLoaded;
      if (loaded) loaded();
    } else {
      state_ = State::Failed;
      auto failed = onLoadError;
      if (failed) failed(error);
    }
  }

 private:
  std::weak_ptr<MixerSoundSystem::Core> core_;
  State state_ = State::Loading;
  ChunkPtr chunk_;
  double length_ = 0;
};

}  // namespace

int MixerSoundSystem::Core::freeMixerChannel() {
  for (std::size_t i = 0; i < owners.size(); ++i)
    if (!owners[i]) return static_cast<int>(i);
  const int index = static_cast<int>(owners.size());
  const int wanted = std::max(FirstChannelCount, index * 2);
  if (Mix_AllocateChannels(wanted) < wanted) return -1;
  owners.resize(static_cast<std::size_t>(wanted));
  return index;
}

std::shared_ptr<SoundChannel> MixerSoundSystem::Core::play(const ChunkPtr& chunk, double startSeconds, int loops) {
  loops = std::max(loops, 1);
  auto channel = std::make_shared<MixerChannel>(weak_from_this());

  // Every loop plays from the start position to the end of the recording.
  std::uint32_t offset = 0;
  if (startSeconds > 0 && bytesPerFrame > 0) {
    const double frames = std::floor(startSeconds * bytesPerSecond / bytesPerFrame);
    offset = static_cast<std::uint32_t>(std::min(frames * bytesPerFrame, double(chunk->alen)));
  }
  const std::uint32_t remaining = chunk->alen - offset;
  const double seconds = bytesPerSecond > 0 ? remaining / bytesPerSecond * loops : 0;

  if (mode != Mode::Device || remaining == 0) {
    startSilent(channel, seconds);
    return channel;
  }

  ChunkPtr played = chunk;
  if (offset > 0) {
    Mix_Chunk* part = Mix_QuickLoad_RAW(chunk->abuf + offset, remaining);
    if (!part) {
      debugLog(std::string("cannot play from the given position: ") + Mix_GetError());
      startSilent(channel, seconds);
      return channel;
    }
    // The part borrows the recording's samples; it keeps the recording alive.
    played = ChunkPtr(part, [whole = chunk](Mix_Chunk* c) { Mix_FreeChunk(c); });
  }

  const int index = freeMixerChannel();
  if (index < 0) {
    debugLog(std::string("no free mixer channel: ") + Mix_GetError());
    startSilent(channel, seconds);
    return channel;
  }
  channel->mixerIndex = index;
  channel->chunk = played;
  owners[static_cast<std::size_t>(index)] = channel;
  Mix_Volume(index, mixerVolume(channel->volume()));
  // The mixer's count is of repeats: 0 plays once.
  if (Mix_PlayChannel(index, played.get(), loops - 1) < 0) {
    debugLog(std::string("cannot play: ") + Mix_GetError());
    owners[static_cast<std::size_t>(index)].reset();
    channel->mixerIndex = -1;
    channel->chunk.reset();
    startSilent(channel, seconds);
  }
  return channel;
}

void MixerSoundSystem::Core::startSilent(const std::shared_ptr<MixerChannel>& channel, double seconds) {
  silent[channel.get()] = channel;
  channel->timer = scheduler.startTimer(seconds, [weak = weak_from_this(), raw = channel.get()] {
    auto core = weak.lock();
    if (!core) return;
    auto it = core->silent.find(raw);
    if (it == core->silent.end()) return;
    auto ended = std::move(it->second);
    core->silent.erase(it);
    ended->timer = 0;
    ended->end();
  });
}

void MixerSoundSystem::Core::mixerChannelDone(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= owners.size()) return;
  auto channel = std::move(owners[static_cast<std::size_t>(index)]);
  if (!channel) return;
  channel->mixerIndex = -1;
  channel->chunk.reset();  // the mixer has let go of it
  channel->end();          // does nothing for a stopped channel
}

void MixerSoundSystem::Core::stop(MixerChannel& channel) {
  if (channel.mixerIndex >= 0) {
    // The mixer reports the halt like an end; the channel, already stopped,
    // stays silent about it, and the mixer channel is freed when it arrives.
    Mix_HaltChannel(channel.mixerIndex);
  } else if (channel.timer != 0) {
    scheduler.cancelTimer(channel.timer);
    channel.timer = 0;
    silent.erase(&channel);
  }
}

void MixerSoundSystem::Core::closeAll() {
  for (auto& [raw, channel] : silent) {
    scheduler.cancelTimer(channel->timer);
    channel->timer = 0;
    channel->forget();
  }
  silent.clear();
  for (auto& channel : owners)
    if (channel) {
      channel->forget();
      channel->mixerIndex = -1;
    }
}

MixerSoundSystem::MixerSoundSystem(Scheduler& scheduler) : MixerSoundSystem(scheduler, Options{}) {}

namespace {

std::string soundFolder(std::string folder) {
  if (folder.empty()) return InstallFiles::dataFolder();
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

MixerSoundSystem::MixerSoundSystem(Scheduler& scheduler, Options options)
    : core_(std::make_shared<Core>(scheduler, soundFolder(std::move(options.installFolder)))) {

  if (options.openDevice) {
    std::string error;
    if (openMixer(error))
      core_->mode = Core::Mode::Device;
    else
      debugLog("no audio device (" + error + "); sounds play silently");
  }
  if (core_->mode != Core::Mode::Device) {
    // The mixer decodes only with an open output; SDL's dummy driver is one
    // that plays nowhere. Nothing is played on it: timers end the channels.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    if (openMixer(error))
      core_->mode = Core::Mode::Silent;
    else
      debugLog("sounds cannot be decoded (" + error + ")");
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (core_->mode == Core::Mode::None) return;

  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  core_->bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  core_->bytesPerSecond = double(frequency) * core_->bytesPerFrame;

  if (core_->mode == Core::Mode::Device) {
    Mix_AllocateChannels(FirstChannelCount);
    core_->owners.resize(FirstChannelCount);
    MixerSoundSystem::Core* expected = nullptr;
    if (!activeCore.compare_exchange_strong(expected, core_.get()))
      debugLog("a second sound system is open; ends of playback go to the first");
    else
      Mix_ChannelFinished(onMixerChannelDone);
  }
  worker_ = std::make_unique<BackgroundWorker>();
}

MixerSoundSystem::~MixerSoundSystem() {
  worker_.reset();  // no decode runs while the mixer closes
  if (core_->mode != Core::Mode::None) {
    if (activeCore.load() == core_.get()) {
      Mix_ChannelFinished(nullptr);  // waits for a callback that is running
      activeCore.store(nullptr);
    }
    Mix_HaltChannel(-1);
    core_->closeAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool MixerSoundSystem::hasDevice() const { return core_->mode == Core::Mode::Device; }

std::shared_ptr<Sound> MixerSoundSystem::load(const std::string& path) {
  auto sound = std::make_shared<MixerSound>(core_);
  std::weak_ptr<MixerSound> weakSound = sound;
  Scheduler& scheduler = core_->scheduler;

  if (core_->mode == Core::Mode::None) {
    scheduler.post([weakSound, path] {
      if (auto s = weakSound.lock()) s->finishLoad(nullptr, 0, path + ": sounds cannot be decoded here");
    });
    return sound;
  }

  const bool absolute = !path.empty() && path.front() == '/';
  const std::string base = absolute ? std::string() : core_->installFolder;
  const double bytesPerSecond = core_->bytesPerSecond;
  std::weak_ptr<Core> weakCore = core_;
  worker_->run([&scheduler, weakSound, weakCore, path, base, bytesPerSecond] {
    ChunkPtr chunk;
    std::string why, missingFolder;
    if (SDL_RWops* file = SDL_RWFromFile((base + path).c_str(), "rb")) {
      chunk = ownChunk(Mix_LoadWAV_RW(file, 1));
      if (!chunk) why = Mix_GetError();
    } else {
      why = SDL_GetError();
      missingFolder = MissingFileLog::missingFolderOf(path, [&base](const std::string& folder) {
        std::error_code error;
        return std::filesystem::is_directory(base + folder, error);
      });
    }
    const double length = chunk && bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
    scheduler.post([weakSound, weakCore, path, chunk = std::move(chunk), length, why = std::move(why),
                    missingFolder = std::move(missingFolder)]() mutable {
      std::string error;
      if (!chunk) {
        error = path + ": " + why;
        if (auto core = weakCore.lock()) core->failedLoads.report(path, why, missingFolder);
      }
      if (auto s = weakSound.lock()) s->finishLoad(std::move(chunk), length, error);
    });
  });
  return sound;
}

}  // namespace lumeno::platform
