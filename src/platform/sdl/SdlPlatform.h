#pragma once
// The real platform: every backend on SDL2, OpenGL ES 3.0, SDL2_mixer,
// SDL2_image, SDL2_ttf and libcurl, opened together and offered as one
// Services set. The app's main() makes one and runs its loop.

#include <memory>
#include <string>

#include "platform/Services.h"
#include "platform/sdl/SdlWindow.h"

namespace lumeno::platform {

class SdlLoop;
class MixerSoundSystem;
class TracingSoundSystem;
class SdlImageDecoder;
class InstallFiles;
class PrefStorage;
class CurlHttpClient;
class SdlSystemServices;
class GlesGpuSurface;
class GlesRenderer2D;
class TtfTextRasterizer;

class SdlPlatform {
 public:
  // Opens the window (with its GL ES context), the audio device (or the
  // silent path when there is none) and everything else. nullptr when there
  // is no display; `error` then says so in one line.
  static std::unique_ptr<SdlPlatform> open(const SdlWindow::Options& options, std::string& error);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  Services& services() { return *services_; }
  SdlLoop& loop() { return *loop_; }
  SdlWindow& window() { return *window_; }

  // Runs the event loop with `listener` until the app quits; returns the exit status.
  int run(WindowListener& listener);

 private:
  SdlPlatform() = default;
  // Destroyed in reverse order: the services first, the loop last.
  std::unique_ptr<SdlLoop> loop_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<MixerSoundSystem> sound_;
  std::unique_ptr<TracingSoundSystem> tracing_;  // in front of sound_ with LUMENO_TRACE=sounds
  std::unique_ptr<SdlImageDecoder> images_;
  std::unique_ptr<InstallFiles> files_;
  std::unique_ptr<PrefStorage> storage_;
  std::unique_ptr<CurlHttpClient> http_;
  std::unique_ptr<SdlSystemServices> system_;
  std::unique_ptr<GlesGpuSurface> gpu_;
  std::unique_ptr<GlesRenderer2D> renderer2D_;
  std::unique_ptr<TtfTextRasterizer> text_;
  std::unique_ptr<Services> services_;
};

}  // namespace lumeno::platform
