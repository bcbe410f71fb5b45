#pragma once
// One texture per picture, shared by every Image that shows the same picture
// object, uploaded when first drawn and released when the last Image that
// drew it lets go. The renderer must outlive every texture handed out.

#include <map>
#include <memory>

#include "platform/Picture.h"
#include "platform/Renderer2D.h"

namespace lumeno {

class TextureCache {
 public:
  class Slot {
   public:
    Slot(platform::Renderer2D& renderer, std::shared_ptr<const platform::Picture> picture);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // The texture, uploaded again first when the pixels were marked changed.
    platform::Texture2D texture();
    void markChanged() { changed_ = true; }
    const platform::Picture& picture() const { return *picture_; }

   private:
    platform::Renderer2D& renderer_;
    std::shared_ptr<const platform::Picture> picture_;  // keeps the key's address unique
    platform::Texture2D texture_ = 0;
    bool changed_ = false;
  };

  explicit TextureCache(platform::Renderer2D& renderer) : renderer_(renderer) {}

  // The shared slot of `picture` (never nullptr for a picture).
  std::shared_ptr<Slot> acquire(const std::shared_ptr<const platform::Picture>& picture);
  platform::Renderer2D& renderer() { return renderer_; }

 private:
  platform::Renderer2D& renderer_;
  std::map<const platform::Picture*, std::weak_ptr<Slot>> slots_;
};

}  // namespace lumeno
