#pragma once
// The decoded word pictures in load order (see wordPictureLoadList): position
// 2k holds the block-letter picture of merged entry k, 2k + 1 its
// script-letter picture. One list object, shared by the app root (which fills
// it) and the psalms lesson (which reads it).

#include <memory>
#include <vector>

#include "platform/Picture.h"

namespace lumeno {

using WordPictureList = std::vector<std::shared_ptr<platform::Picture>>;

}  // namespace lumeno
