/*
 * Joins a blocking file read to a decode that answers later; the bytes and both callbacks are
 * moved into the decoder, so no copy stays here.
 */
#include "platform/InstallPicture.h"

#include <utility>

namespace lumeno::platform {

bool decodeInstallPicture(Files& files, ImageDecoder& images, const std::string& path,
                          std::function<void(std::shared_ptr<Picture>)> onReady,
                          std::function<void(const std::string& error)> onError) {
  auto bytes = files.readInstallFile(path);
  if (!bytes || bytes->empty()) return false;
  images.decode(std::move(*bytes), std::move(onReady), std::move(onError));
  return true;
}

}  // namespace lumeno::platform
