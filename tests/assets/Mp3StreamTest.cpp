// The frame walker on small hand-made streams, whose frame sizes and lengths
// follow from the MPEG audio header tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/Mp3Stream.h"

using lumeno::test::Mp3Stream;

namespace {

using Bytes = std::vector<std::uint8_t>;

// MPEG-2 layer III, no CRC, 32 kbit/s, 22050 Hz, mono: 72000 * 32 / 22050 = 104 bytes.
const Bytes Mpeg2MonoHeader = {0xFF, 0xF3, 0x40, 0xC0};
constexpr std::size_t Mpeg2MonoLength = 104;
// MPEG-1 layer III, no CRC, 128 kbit/s, 44100 Hz, mono: 144000 * 128 / 44100 = 417 bytes.
const Bytes Mpeg1MonoHeader = {0xFF, 0xFB, 0x90, 0xC0};
constexpr std::size_t Mpeg1MonoLength = 417;

Bytes frame(const Bytes& header, std::size_t length) {
  Bytes out(length, 0);
  std::copy(header.begin(), header.end(), out.begin());
  return out;
}

// A first frame holding an Info tag (frame count only) with a LAME extension
// that gives the encoder delay and padding. The tag sits behind the 9 bytes of
// side information of an MPEG-2 mono frame.
Bytes infoFrame(int delay, int padding, std::uint32_t frames) {
  Bytes out = frame(Mpeg2MonoHeader, Mpeg2MonoLength);
  std::size_t at = 4 + 9;
  for (char c : std::string("Info")) out[at++] = static_cast<std::uint8_t>(c);
  out[at + 3] = 1;  // flags: frame count present
  at += 4;
  out[at] = static_cast<std::uint8_t>(frames >> 24);
  out[at + 1] = static_cast<std::uint8_t>(frames >> 16);
  out[at + 2] = static_cast<std::uint8_t>(frames >> 8);
  out[at + 3] = static_cast<std::uint8_t>(frames);
  at += 4;
  for (char c : std::string("LAME3.100")) out[at++] = static_cast<std::uint8_t>(c);
  at += 21 - 9;
  out[at] = static_cast<std::uint8_t>(delay >> 4);
  out[at + 1] = static_cast<std::uint8_t>(((delay & 0x0F) << 4) | (padding >> 8));
  out[at + 2] = static_cast<std::uint8_t>(padding & 0xFF);
  return out;
}

Bytes stream(const Bytes& first, const Bytes& header, std::size_t length, int frames) {
  Bytes out = first;
  for (int i = 0; i < frames; ++i) {
    const Bytes f = frame(header, length);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

}  // namespace

TEST(Mp3Stream, LengthIsTheFramesLessDelayAndPadding) {
  const Bytes bytes = stream(infoFrame(576, 1000, 10), Mpeg2MonoHeader, Mpeg2MonoLength, 10);
  const Mp3Stream s = Mp3Stream::walk(bytes);
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.sampleRate, 22050);
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.samplesPerFrame, 576);
  EXPECT_EQ(s.audioFrames, 10);
  EXPECT_TRUE(s.hasLameTag);
  EXPECT_EQ(s.encoderDelay, 576);
  EXPECT_EQ(s.padding, 1000);
  EXPECT_EQ(s.samples(), 10 * 576 - 576 - 1000);
  EXPECT_DOUBLE_EQ(s.seconds(), 4184.0 / 22050.0);
}

TEST(Mp3Stream, TagsAroundTheFramesAreSkipped) {
  Bytes bytes = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5};  // ID3v2 with 5 bytes of body
  const Bytes frames = stream(infoFrame(576, 0, 3), Mpeg2MonoHeader, Mpeg2MonoLength, 3);
  bytes.insert(bytes.end(), frames.begin(), frames.end());
  Bytes id3v1(128, 0);
  id3v1[0] = 'T', id3v1[1] = 'A', id3v1[2] = 'G';
  bytes.insert(bytes.end(), id3v1.begin(), id3v1.end());
  const Mp3Stream s = Mp3Stream::walk(bytes);
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.audioFrames, 3);
  EXPECT_EQ(s.samples(), 3 * 576 - 576);
}

TEST(Mp3Stream, MpegOneFramesHold1152Samples) {
  const Bytes bytes = stream({}, Mpeg1MonoHeader, Mpeg1MonoLength, 4);
  const Mp3Stream s = Mp3Stream::walk(bytes);
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.sampleRate, 44100);
  EXPECT_EQ(s.samplesPerFrame, 1152);
  EXPECT_EQ(s.audioFrames, 4);
  // Without a LAME tag the delay is unknown, so no exact length is claimed.
  EXPECT_FALSE(s.hasLameTag);
  EXPECT_EQ(s.samples(), 0);
}

TEST(Mp3Stream, BrokenStreamsAreReported) {
  const Bytes good = stream(infoFrame(576, 0, 4), Mpeg2MonoHeader, Mpeg2MonoLength, 4);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes cutOff(good.begin(), good.end() - 10);
  Bytes strayByte = good;
  strayByte.insert(strayByte.begin() + static_cast<long>(2 * Mpeg2MonoLength), 0x00);
  Bytes trailing = good;
  trailing.push_back(0xFF);
  Bytes otherRate = good;
  otherRate[3 * Mpeg2MonoLength + 2] = 0x44;  // the fourth frame at 24000 Hz
  Bytes layerTwo = good;
  layerTwo[1] = 0xF5;
  const Case cases[] = {
      {"empty", {}},
      {"last frame cut off", cutOff},
      {"a byte between frames", strayByte},
      {"a byte after the last frame", trailing},
      {"the sample rate changes", otherRate},
      {"layer II", layerTwo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mp3Stream s = Mp3Stream::walk(c.bytes);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.samples(), 0);
  }
}
