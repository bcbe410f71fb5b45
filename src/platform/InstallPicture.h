#pragma once
// Loading a picture file installed beside the app (the word pictures in
// maps/): the file is read at once, its bytes are decoded on a later turn.

#include <functional>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/ImageDecoder.h"
#include "platform/Picture.h"

namespace lumeno::platform {

// Reads the file at `path` (relative to the install folder) and starts
// decoding it: `onReady` gets the picture, or `onError` the decoder's reason,
// on a later turn. Returns false, having started nothing and called neither,
// when the file is missing, unreadable or empty.
bool decodeInstallPicture(Files& files, ImageDecoder& images, const std::string& path,
                          std::function<void(std::shared_ptr<Picture>)> onReady,
                          std::function<void(const std::string& error)> onError);

}  // namespace lumeno::platform
