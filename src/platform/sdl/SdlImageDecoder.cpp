#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <utility>

#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/sdl/BackgroundWorker.h"

namespace lumeno::platform {

namespace {

// Larger pictures are refused before decoding: a damaged or hostile header
// must not make the decoder reserve gigabytes. No texture is this large.
constexpr std::uint32_t MaxSide = 16384;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

SdlImageDecoder::SdlImageDecoder(Scheduler& scheduler)
    : scheduler_(scheduler), worker_(std::make_unique<BackgroundWorker>()) {
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) debugLog(std::string("PNG decoding is not available: ") + IMG_GetError());
}

// IMG_Quit is left out on purpose: SDL_image's set-up is not counted, so it
// would switch decoding off for every other user in the process.
SdlImageDecoder::~SdlImageDecoder() { worker_.reset(); }

std::shared_ptr<Picture> SdlImageDecoder::decodePng(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    error = "not a PNG picture";
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) {
    error = SDL_GetError();
    return nullptr;
  }
  if (!IMG_isPNG(source)) {
    SDL_RWclose(source);
    error = "not a PNG picture";
    return nullptr;
  }
  // The signature (8 bytes), then the IHDR chunk: length, type, width, height.
  if (bytes.size() < 24 || bigEndian32(bytes.data() + 16) > MaxSide || bigEndian32(bytes.data() + 20) > MaxSide) {
    SDL_RWclose(source);
    error = "the PNG picture is damaged or too large";
    return nullptr;
  }
  SDL_Surface* decoded = IMG_LoadPNG_RW(source);
  SDL_RWclose(source);
  if (!decoded) {
    error = std::string("the PNG picture cannot be decoded: ") + IMG_GetError();
    return nullptr;
  }
  // RGBA32 is the byte order R, G, B, A whatever the machine's endianness.
  // Conversion copies pixels (and palette or colour-key transparency) without
  // blending, so alpha stays straight.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    error = std::string("the PNG picture cannot be converted: ") + SDL_GetError();
    return nullptr;
  }
  auto picture = std::make_shared<Picture>(rgba->w, rgba->h);
  if (!picture->empty()) {
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(picture->rgba().data() + y * rowBytes, src + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return picture;
}

void SdlImageDecoder::decode(std::vector<std::uint8_t> bytes, std::function<void(std::shared_ptr<Picture>)> onReady,
                             std::function<void(const std::string& error)> onError) {
  Scheduler& scheduler = scheduler_;
  worker_->run([&scheduler, bytes = std::move(bytes), onReady = std::move(onReady), onError = std::move(onError)]() mutable {
    std::string error;
    std::shared_ptr<Picture> picture = decodePng(bytes, error);
    scheduler.post([picture = std::move(picture), error = std::move(error), onReady = std::move(onReady),
                    onError = std::move(onError)] {
      if (picture) {
        if (onReady) onReady(picture);
      } else if (onError) {
        onError(error);
      }
    });
  });
}

std::shared_ptr<Picture> SdlImageDecoder::decodeNow(std::span<const std::uint8_t> bytes) {
  std::string error;
  auto picture = decodePng(bytes, error);
  if (!picture) debugLog("a built-in picture cannot be decoded: " + error);
  return picture;
}

}  // namespace lumeno::platform
