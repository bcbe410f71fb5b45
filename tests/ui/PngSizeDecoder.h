#pragma once
// A test decoder for built-in pictures: decodeNow gives a clear picture of the
// size written in the PNG's header, so layouts can be checked at the pictures'
// real sizes without decoding them. decode() (the word pictures' way) goes
// to the decoder given, or fails when there is none.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ImageDecoder.h"

namespace lumeno::testing {

class PngSizeDecoder : public platform::ImageDecoder {
 public:
  explicit PngSizeDecoder(platform::ImageDecoder* later = nullptr) : later_(later) {}

  void decode(std::vector<std::uint8_t> bytes, std::function<void(std::shared_ptr<platform::Picture>)> onReady,
              std::function<void(const std::string&)> onError) override {
    if (later_)
      later_->decode(std::move(bytes), std::move(onReady), std::move(onError));
    else
      onError("not supported");
  }
  std::shared_ptr<platform::Picture> decodeNow(std::span<const std::uint8_t> bytes) override {
    ++decodes;
    // Signature (8), IHDR length and type (8), then width and height, big-endian.
    if (bytes.size() < 24) return nullptr;
    const auto be32 = [&](std::size_t at) {
      return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 | int(bytes[at + 3]);
    };
    return std::make_shared<platform::Picture>(be32(16), be32(20));
  }
  int decodes = 0;

 private:
  platform::ImageDecoder* later_;
};

}  // namespace lumeno::testing
