#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Log.h"
#include "platform/TracingSoundSystem.h"

#include "platform/sdl/CurlHttpClient.h"
#include "platform/sdl/GlesGpuSurface.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/InstallFiles.h"
#include "platform/sdl/MixerSoundSystem.h"
#include "platform/sdl/PrefStorage.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlSystemServices.h"
#include "platform/sdl/TtfTextRasterizer.h"

namespace lumeno::platform {

std::unique_ptr<SdlPlatform> SdlPlatform::open(const SdlWindow::Options& options, std::string& error) {
#if defined(__GLIBC__)
  // Large blocks (decoded pictures and recordings, the software renderer's
  // buffers, which follow the window's size) go back to the system when they
  // are freed. glibc raises this threshold after the first such block is
  // freed and serves later ones from its heap, which seldom gives space back:
  // ten minutes of lessons and resizes left a third more resident memory at
  // the menu than at its start. Held at its starting value (128 KiB), the
  // memory at the menu stays within a few per cent.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->loop_ = std::make_unique<SdlLoop>();
  p->window_ = SdlWindow::open(options, error);
  if (!p->window_) return nullptr;
  // Every data file, pictures and recordings alike, comes from one folder.
  p->files_ = std::make_unique<InstallFiles>();
  p->sound_ = std::make_unique<MixerSoundSystem>(*p->loop_, MixerSoundSystem::Options{p->files_->installFolder()});
  // LUMENO_TRACE lists the diagnostic traces; with "sounds" every recording
  // that starts playing is logged.
  const char* trace = SDL_getenv("LUMENO_TRACE");
  setTraces(trace ? trace : "");
  SoundSystem* sound = p->sound_.get();
  if (traced("sounds")) {
    p->tracing_ = std::make_unique<TracingSoundSystem>(*p->sound_);
    sound = p->tracing_.get();
  }
  p->images_ = std::make_unique<SdlImageDecoder>(*p->loop_);
  p->storage_ = std::make_unique<PrefStorage>();
  p->http_ = std::make_unique<CurlHttpClient>(*p->loop_);
  p->system_ = std::make_unique<SdlSystemServices>(*p->loop_);
  p->gpu_ = std::make_unique<GlesGpuSurface>(*p->loop_, *p->window_);
  p->renderer2D_ = std::make_unique<GlesRenderer2D>();
  p->text_ = std::make_unique<TtfTextRasterizer>();
  p->services_ = std::make_unique<Services>(Services{*p->loop_, *p->window_, *p->gpu_, *sound, *p->files_,
                                                     *p->images_, *p->storage_, *p->http_, *p->system_,
                                                     *p->renderer2D_, *p->text_});
  return p;
}

SdlPlatform::~SdlPlatform() {
  // The 2D renderer and the GPU surface hold GL objects of the window's
  // context, so they go before the window; the loop goes last.
  services_.reset();
  text_.reset();
  renderer2D_.reset();
  gpu_.reset();
  system_.reset();
  http_.reset();
  storage_.reset();
  files_.reset();
  images_.reset();
  tracing_.reset();
  sound_.reset();
  window_.reset();
  loop_.reset();
}

int SdlPlatform::run(WindowListener& listener) { return loop_->run(*window_, listener); }

}  // namespace lumeno::platform
