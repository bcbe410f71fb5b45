#pragma once
// PNG decoding on SDL2_image. decode() works on a background thread and
// reports through the loop; decodeNow() works at once (built-in pictures).

#include <memory>

#include "platform/ImageDecoder.h"

namespace lumeno::platform {

class BackgroundWorker;
class Scheduler;

class SdlImageDecoder : public ImageDecoder {
 public:
  // Results of decode() are posted to `scheduler`.
  explicit SdlImageDecoder(Scheduler& scheduler);
  // Waits for the decode that is running; queued ones never report.
  ~SdlImageDecoder() override;

  // Decodes in the order called, one at a time. Bytes that are not a whole
  // PNG picture report onError.
  void decode(std::vector<std::uint8_t> bytes, std::function<void(std::shared_ptr<Picture>)> onReady,
              std::function<void(const std::string& error)> onError) override;
  std::shared_ptr<Picture> decodeNow(std::span<const std::uint8_t> bytes) override;

  // The picture in `bytes` as straight-alpha RGBA rows from the top, or
  // nullptr with `error` set. Safe from any thread.
  static std::shared_ptr<Picture> decodePng(std::span<const std::uint8_t> bytes, std::string& error);

 private:
  Scheduler& scheduler_;
  std::unique_ptr<BackgroundWorker> worker_;
};

}  // namespace lumeno::platform
