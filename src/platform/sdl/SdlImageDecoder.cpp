#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/sdl/BackgroundWorker.h"

namespace lumeno::platform {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Why the chunks after the signature do not make a whole PNG file, or empty
// when they do: each chunk must lie inside the file and match its check sum,
// and the end chunk must come. A truncated or damaged file is refused here
// with a reason of ours; libpng would also write its own complaint to
// standard error, a second line about the same file.
std::string chunkError(std::span<const std::uint8_t> bytes) {
  std::size_t pos = 8;
  while (pos + 12 <= bytes.size()) {
    const std::uint32_t length = bigEndian32(&bytes[pos]);
    const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    if (length > bytes.size() - pos - 12) return "the PNG file is truncated (it ends inside its " + type + " chunk)";
    const auto sum = static_cast<std::uint32_t>(crc32(0, &bytes[pos + 4], static_cast<uInt>(length) + 4));
    if (sum != bigEndian32(&bytes[pos + 8 + length]))
      return "the PNG file is damaged (its " + type + " chunk fails its check)";
    if (type == "IEND") return {};
    pos += 12 + std::size_t{length};
  }
  return "the PNG file is truncated (it has no end chunk)";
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
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    SDL_RWclose(source);
    error = "the PNG file is damaged (it does not begin with its header chunk)";
    return nullptr;
  }
  const std::uint32_t width = bigEndian32(bytes.data() + 16), height = bigEndian32(bytes.data() + 20);
  // A damaged or hostile header (a file of a few kilobytes can claim a
  // picture of gigabytes) must not make the decoder reserve that much.
  if (width > MaxSide || height > MaxSide) {
    SDL_RWclose(source);
    error = "the PNG picture is " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, larger than the " + std::to_string(MaxSide) + " x " + std::to_string(MaxSide) +
            " the app takes; it is not decoded";
    return nullptr;
  }
  if (std::string damage = chunkError(bytes); !damage.empty()) {
    SDL_RWclose(source);
    error = std::move(damage);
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
