#pragma once
// TextureAssets: the texture registry, the 105 pictures built into the app
// under their texture names (the letter and vowel-mark faces in both styles,
// the third forms and the backgrounds "bg", "bg2" and "table"). A picture is
// decoded when it is first asked for and kept until release().

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ImageDecoder.h"
#include "platform/Picture.h"

namespace lumeno {

class TextureAssets {
 public:
  // The registry of the built-in lesson content's texture tables.
  // `decoder` must outlive this object.
  explicit TextureAssets(platform::ImageDecoder& decoder);
  // A registry of the given names (tests); each is looked up among the
  // built-in pictures.
  TextureAssets(platform::ImageDecoder& decoder, std::vector<std::string> names);

  // The picture called `name` ("Alef", "Alef2", "bg2"). nullptr, with a line
  // in the debug log the first time it is asked for, for a name outside the
  // registry or a picture that does not decode; the scenes only ask for names
  // that are in it.
  std::shared_ptr<const platform::Picture> picture(std::string_view name);

  // True when `name` is one of the registry's names.
  bool contains(std::string_view name) const;
  const std::vector<std::string>& names() const { return names_; }

  // Lets go of every decoded picture; later look-ups decode again.
  void release() { decoded_.clear(); }
  int decodedCount() const { return static_cast<int>(decoded_.size()); }

 private:
  platform::ImageDecoder& decoder_;
  std::vector<std::string> names_;
  std::map<std::string, std::shared_ptr<const platform::Picture>, std::less<>> decoded_;
  std::set<std::string, std::less<>> failed_;  // names said once in the log
};

}  // namespace lumeno
