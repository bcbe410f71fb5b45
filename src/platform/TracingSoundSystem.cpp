#include "platform/TracingSoundSystem.h"

#include <utility>

#include "platform/Log.h"

namespace lumeno::platform {

namespace {

// The wrapped recording: its state and playing are the inner one's; its
// load callbacks are passed on; every play that starts a channel is logged.
class TracedSound : public Sound {
 public:
  TracedSound(std::shared_ptr<Sound> inner, std::string path) : inner_(std::move(inner)), path_(std::move(path)) {}

  void connect(const std::shared_ptr<TracedSound>& self) {
    std::weak_ptr<TracedSound> weak = self;
    inner_->onLoaded = [weak] {
      if (auto s = weak.lock(); s && s->onLoaded) s->onLoaded();
    };
    inner_->onLoadError = [weak](const std::string& error) {
      if (auto s = weak.lock(); s && s->onLoadError) s->onLoadError(error);
    };
  }

  State state() const override { return inner_->state(); }
  double lengthSeconds() const override { return inner_->lengthSeconds(); }
  std::shared_ptr<SoundChannel> play(double startSeconds, int loops) override {
    auto channel = inner_->play(startSeconds, loops);
    if (channel) debugLog(std::string(TracingSoundSystem::LinePrefix) + path_);
    return channel;
  }

 private:
  std::shared_ptr<Sound> inner_;
  std::string path_;
};

}  // namespace

std::shared_ptr<Sound> TracingSoundSystem::load(const std::string& path) {
  auto sound = std::make_shared<TracedSound>(inner_.load(path), path);
  sound->connect(sound);
  return sound;
}

}  // namespace lumeno::platform
