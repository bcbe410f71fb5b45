#pragma once
// A test decoder for built-in pictures: decodeNow gives a clear picture of the
// size written in the PNG's header, so layouts can be checked at the pictures'
// real sizes without decoding them. decode() (the word pictures' way) goes to
// the decoder given, or to decodeWith when a test answers it itself; it fails
// when there is neither.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/ImageDecoder.h"

namespace lumeno::testing {

class PngSizeDecoder : public platform::ImageDecoder {
 public:
  using OnReady = std::function<void(std::shared_ptr<platform::Picture>)>;
  using OnError = std::function<void(const std::string&)>;

  explicit PngSizeDecoder(platform::ImageDecoder* later = nullptr) {
    if (later)
      decodeWith = [later](std::vector<std::uint8_t> bytes, OnReady onReady, OnError onError) {
        later->decode(std::move(bytes), std::move(onReady), std::move(onError));
      };
  }

  void decode(std::vector<std::uint8_t> bytes, OnReady onReady, OnError onError) override {
    if (decodeWith) {
      decodeWith(std::move(bytes), std::move(onReady), std::move(onError));
      return;
    }
    onError("not supported");
  }
  // Where decode() hands its requests when set (the test answers them, on a
  // later turn as the real decoder does).
  std::function<void(std::vector<std::uint8_t>, OnReady, OnError)> decodeWith;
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
};

}  // namespace lumeno::testing
