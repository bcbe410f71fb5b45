#pragma once
// The pictures built into the app: the texture registry's pictures and the UI
// kit's pictures, each a PNG file under its picture name.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno {

class BuiltInPictures {
 public:
  // The PNG bytes of the texture called `name` (a block face, "bg", "bg2",
  // "table"); empty when there is none (said once in the log for each name).
  // The bytes live as long as the program.
  static std::span<const std::uint8_t> texture(std::string_view name);

  // The PNG bytes of the UI picture called `name` (a picture name of the UI
  // kit, "mainmenu", "kotel", "plain"); empty when there is none (said once
  // in the log for each name).
  static std::span<const std::uint8_t> ui(std::string_view name);

  // The names in each pack, in pack order.
  static const std::vector<std::string>& textureNames();
  static const std::vector<std::string>& uiNames();
};

}  // namespace lumeno
