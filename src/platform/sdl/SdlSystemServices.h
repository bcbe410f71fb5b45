#pragma once
// Operating-system facts and requests on SDL and POSIX.

#include <chrono>
#include <cstdint>
#include <random>

#include "platform/SystemServices.h"

namespace lumeno::platform {

class SdlLoop;

class SdlSystemServices : public SystemServices {
 public:
  // quitApp() asks `loop` to stop.
  explicit SdlSystemServices(SdlLoop& loop);

  // SDL's platform name ("Linux", "Android", "iOS", "Windows", "Mac OS X").
  std::string osName() const override;
  // The kernel release (uname), "unknown" when it cannot be read.
  std::string osVersion() const override;
  // The version of the build (the project's version).
  std::string appVersion() const override;
  bool openUrl(const std::string& url) override;
  void quitApp() override;
  // 53 random bits scaled into [0, 1): never 1.
  double random() override;
  int localClockSeconds() const override;
  // malloc_trim: every arena's free pages, not only those at its top.
  void giveBackFreeMemory() override;
  // std::chrono::steady_clock, from the construction of this object.
  double steadySeconds() const override;
  // localtime_r, "1970-01-01T00:00" when the clock cannot be read.
  std::string localDateTime() const override;

 private:
  SdlLoop& loop_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mt19937_64 random_;
};

}  // namespace lumeno::platform
