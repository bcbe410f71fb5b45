#pragma once
// Walks the frames of an MPEG audio layer III file without decoding them: the
// structure check and the exact length of a recording, independent of any
// decoder. The length comes from the LAME tag in the first frame, which tells
// how many samples of encoder delay and padding to drop; a player that honours
// it (libmpg123, which the app's mixer uses) plays exactly that many samples.

#include <cstdint>
#include <span>
#include <string>

namespace lumeno::test {

struct Mp3Stream {
  // Empty when every byte belongs to a valid frame (an ID3v2 tag at the start
  // and an ID3v1 tag at the end are allowed); otherwise what is wrong and where.
  std::string error;
  int sampleRate = 0;
  int channels = 0;
  int samplesPerFrame = 0;
  // Frames that carry audio (the tag frame not counted).
  long audioFrames = 0;
  bool hasLameTag = false;
  int encoderDelay = 0;
  int padding = 0;

  bool ok() const { return error.empty(); }
  // The samples a gapless player plays: every frame's samples less the delay
  // and the padding; 0 when the stream is broken or has no LAME tag.
  long samples() const;
  double seconds() const { return sampleRate > 0 ? static_cast<double>(samples()) / sampleRate : 0.0; }

  // Reads `bytes` as a whole file. All frames must share one sample rate and
  // channel mode, and the last frame must end exactly at the end of the data.
  static Mp3Stream walk(std::span<const std::uint8_t> bytes);
};

}  // namespace lumeno::test
