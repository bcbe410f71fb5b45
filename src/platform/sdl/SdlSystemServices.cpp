/*
 * Answers questions about the system and passes requests on to SDL, the C library and the loop.
 * Where a failure is checked, the caller gets a fixed fallback value or false. The local time
 * answers follow the system's clock, while steadySeconds counts from construction and is not moved
 * when that clock is set.
 */
#include "platform/sdl/SdlSystemServices.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <ctime>

#include "BuildSettings.h"
#include "platform/Log.h"
#include "platform/sdl/SdlLoop.h"

namespace lumeno::platform {

namespace {

std::mt19937_64 seededGenerator() {
  std::random_device device;
  // Four draws from the device instead of one widen the range of possible starting states.
  std::seed_seq seed{device(), device(), device(), device()};
  return std::mt19937_64(seed);
}

}  // namespace

SdlSystemServices::SdlSystemServices(SdlLoop& loop) : loop_(loop), random_(seededGenerator()) {}

std::string SdlSystemServices::osName() const { return SDL_GetPlatform(); }

std::string SdlSystemServices::osVersion() const {
  struct utsname names {};
  if (::uname(&names) != 0) return "unknown";
  return names.release;
}

std::string SdlSystemServices::appVersion() const { return build::AppVersion; }

bool SdlSystemServices::openUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  debugLog("cannot open " + url + ": " + SDL_GetError());
  return false;
}

// Returns without stopping anything itself: the loop finishes its current turn before run() ends.
void SdlSystemServices::quitApp() { loop_.requestQuit(); }

void SdlSystemServices::giveBackFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// The largest draw gives (2^53 - 1) / 2^53, just under 1.
double SdlSystemServices::random() {
  // The top 53 bits fill a double's mantissa exactly, so 1.0 never comes out.
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

int SdlSystemServices::localClockSeconds() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!::localtime_r(&now, &local)) return 0;
  return std::clamp(local.tm_sec, 0, 59);  // a leap second (60) reads as 59
}

double SdlSystemServices::steadySeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string SdlSystemServices::localDateTime() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!::localtime_r(&now, &local)) return "1970-01-01T00:00";
  char text[32];
  // strftime returns 0 when the text does not fit and leaves the buffer's contents undefined, so
  // they must not be returned. With a four-digit year the text takes 16 characters.
  if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &local) == 0) return "1970-01-01T00:00";
  return text;
}

}  // namespace lumeno::platform
