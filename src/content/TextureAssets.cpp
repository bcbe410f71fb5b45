#include "content/TextureAssets.h"

#include <algorithm>
#include <utility>

#include "content/LessonContent.h"
#include "pictures/BuiltInPictures.h"
#include "platform/Log.h"

namespace lumeno {

namespace {

const std::vector<std::string>& builtInNames() {
  static const std::vector<std::string> names = LessonContent::builtIn().textureNames;
  return names;
}

}  // namespace

TextureAssets::TextureAssets(platform::ImageDecoder& decoder) : TextureAssets(decoder, builtInNames()) {}

TextureAssets::TextureAssets(platform::ImageDecoder& decoder, std::vector<std::string> names)
    : decoder_(decoder), names_(std::move(names)) {}

bool TextureAssets::contains(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::shared_ptr<const platform::Picture> TextureAssets::picture(std::string_view name) {
  if (auto it = decoded_.find(name); it != decoded_.end()) return it->second;
  // A failure is remembered, so that it is said once, not at every block
  // that asks for the texture.
  if (failed_.count(name) != 0) return nullptr;
  if (!contains(name)) {
    platform::debugLog("TextureAssets: no texture '" + std::string(name) + "'");
    failed_.emplace(name);
    return nullptr;
  }
  // A picture that is not built in is said by BuiltInPictures.
  const auto png = BuiltInPictures::texture(name);
  std::shared_ptr<const platform::Picture> decoded = png.empty() ? nullptr : decoder_.decodeNow(png);
  if (!decoded) {
    if (!png.empty()) platform::debugLog("TextureAssets: texture '" + std::string(name) + "' does not decode");
    failed_.emplace(name);
    return nullptr;
  }
  decoded_.emplace(std::string(name), decoded);
  return decoded;
}

}  // namespace lumeno
