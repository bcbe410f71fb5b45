#include "pictures/BuiltInPictures.h"

#include "platform/Log.h"
#include "platform/ResourcePack.h"
#include "resources/texturesPack.h"
#include "resources/uiPack.h"

#include <string>

namespace lumeno {

namespace {

// Each pack is read once, on first use. A pack that does not read (which the
// build's tests rule out) is logged and then stays empty.
platform::ResourcePack readPack(std::span<const std::uint8_t> bytes, const char* what) {
  platform::ResourcePack pack;
  if (!pack.load(bytes)) platform::debugLog(std::string("built-in picture pack unreadable: ") + what);
  return pack;
}

const platform::ResourcePack& textures() {
  static const platform::ResourcePack pack = readPack(resources::texturesPack(), "textures");
  return pack;
}

const platform::ResourcePack& uiPictures() {
  static const platform::ResourcePack pack = readPack(resources::uiPack(), "ui");
  return pack;
}

}  // namespace

std::span<const std::uint8_t> BuiltInPictures::texture(std::string_view name) { return textures().find(name); }

std::span<const std::uint8_t> BuiltInPictures::ui(std::string_view name) { return uiPictures().find(name); }

const std::vector<std::string>& BuiltInPictures::textureNames() { return textures().names(); }

const std::vector<std::string>& BuiltInPictures::uiNames() { return uiPictures().names(); }

}  // namespace lumeno
