#pragma once
// What the objects of the tree need while the stage draws them.

#include "platform/Renderer2D.h"

namespace lumeno {

class TextureCache;

struct DrawContext {
  platform::Renderer2D& renderer;
  TextureCache& textures;
  long frame = 0;  // the stage's frame count, for the caret's blinking
};

}  // namespace lumeno
