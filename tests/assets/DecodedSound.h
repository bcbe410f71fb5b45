#pragma once
// A recording decoded the way the app's mixer decodes it: with libmpg123 and
// gapless playback, so the encoder's delay and padding are dropped.

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno::test {

struct DecodedSound {
  // Empty when the whole file decoded; otherwise the decoder's complaint.
  std::string error;
  int sampleRate = 0;
  int channels = 0;
  // Interleaved 16-bit samples; for a mono file, one per sample.
  std::vector<std::int16_t> samples;

  bool ok() const { return error.empty(); }
  double seconds() const {
    return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
  }

  static DecodedSound decode(const std::string& path);
};

}  // namespace lumeno::test
