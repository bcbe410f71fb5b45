#include "pictures/BuiltInPictures.h"

#include "platform/Log.h"
#include "platform/ResourcePack.h"
#include "resources/texturesPack.h"
#include "resources/uiPack.h"

#include <functional>
#include <set>
#include <string>

namespace lumeno {

namespace {

// Each pack is read once, on first use, entry by entry. The build refuses a
// damaged pack, so this only happens to a build that took its packs from
// elsewhere: the log says once what is missing, and every whole picture
// still shows.
platform::ResourcePack readPack(std::span<const std::uint8_t> bytes, const char* what) {
  platform::ResourcePack pack;
  if (!pack.load(bytes)) {
    const auto& problems = pack.problems();
    std::string line = std::string("the built-in picture pack ") + what + " is damaged: " + problems.front();
    if (problems.size() > 1) line += ", and " + std::to_string(problems.size() - 1) + " more such faults";
    line += "; " + std::to_string(pack.size()) + " pictures are whole and show, the others are missing";
    platform::debugLog(line);
  }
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

// A picture that is not there is said once, however often it is asked for;
// in a damaged pack the pack's own line has said that some are missing.
std::span<const std::uint8_t> findOrSay(const platform::ResourcePack& pack, std::string_view name, const char* what) {
  const auto bytes = pack.find(name);
  if (bytes.empty() && pack.problems().empty()) {
    static std::set<std::string, std::less<>> said;
    if (said.insert(std::string(what) + '/' + std::string(name)).second)
      platform::debugLog(std::string("no built-in ") + what + " picture '" + std::string(name) + "'");
  }
  return bytes;
}

}  // namespace

std::span<const std::uint8_t> BuiltInPictures::texture(std::string_view name) {
  return findOrSay(textures(), name, "textures");
}

std::span<const std::uint8_t> BuiltInPictures::ui(std::string_view name) { return findOrSay(uiPictures(), name, "ui"); }

const std::vector<std::string>& BuiltInPictures::textureNames() { return textures().names(); }

const std::vector<std::string>& BuiltInPictures::uiNames() { return uiPictures().names(); }

}  // namespace lumeno
