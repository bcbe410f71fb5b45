/*
 * Checks an MP3 file by hopping from header to header: each header yields its frame's length,
 * which leads to the next header. The first frame fixes the format that later frames must match,
 * and is also searched for a tag with the encoder delay and padding. The first problem ends the
 * walk with an error text, after which the sample count reads as 0.
 */
#include "assets/Mp3Stream.h"

#include <array>

namespace lumeno::test {
namespace {

enum class Version { Mpeg1, Mpeg2, Mpeg25 };

struct FrameHeader {
  Version version = Version::Mpeg1;
  int sampleRate = 0;
  int channels = 0;
  int length = 0;  // bytes, header included
  bool crc = false;
};

// Parses the four header bytes at `p`; returns an error text or "".
std::string parseHeader(const std::uint8_t* p, FrameHeader& header) {
  // The sync mark is eleven set bits: the whole first byte and the top three bits of the second.
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return "no frame sync";
  const int versionBits = (p[1] >> 3) & 3;
  if (versionBits == 1) return "reserved MPEG version";
  if (((p[1] >> 1) & 3) != 1) return "not layer III";
  header.version = versionBits == 3 ? Version::Mpeg1 : versionBits == 2 ? Version::Mpeg2 : Version::Mpeg25;
  header.crc = (p[1] & 1) == 0;
  const int bitrateIndex = p[2] >> 4;
  // Index 0 states no bit rate, so no length could be computed, and 15 would read past the
  // 15-entry tables below.
  if (bitrateIndex == 0 || bitrateIndex == 15) return "free or invalid bit rate";
  static constexpr std::array<int, 15> mpeg1Rates = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr std::array<int, 15> mpeg2Rates = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  const int kbps = header.version == Version::Mpeg1 ? mpeg1Rates[bitrateIndex] : mpeg2Rates[bitrateIndex];
  const int rateIndex = (p[2] >> 2) & 3;
  if (rateIndex == 3) return "reserved sample rate";
  static constexpr std::array<int, 3> mpeg1SampleRates = {44100, 48000, 32000};
  const int base = mpeg1SampleRates[rateIndex];
  // The lower versions halve or quarter the MPEG-1 rate: 44100 becomes 22050 or 11025.
  header.sampleRate = header.version == Version::Mpeg1 ? base : header.version == Version::Mpeg2 ? base / 2 : base / 4;
  const int padding = (p[2] >> 1) & 1;
  // Mode 3 is mono; stereo, joint stereo and dual channel all count as two channels.
  header.channels = (p[3] >> 6) == 3 ? 1 : 2;
  const int coefficient = header.version == Version::Mpeg1 ? 144000 : 72000;
  // The coefficient is samples per frame / 8 * 1000, and the division must truncate: 64 kbit/s at
  // 22050 Hz gives 208.98, so 208 bytes, or 209 with the padding byte.
  header.length = coefficient * kbps / header.sampleRate + padding;
  return {};
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Looks for a Xing or Info tag in the first frame and, behind it, the LAME
// extension with the encoder delay and padding.
void readTag(std::span<const std::uint8_t> frame, const FrameHeader& header, Mp3Stream& stream, bool& isTag) {
  const bool mono = header.channels == 1;
  // The tag lies behind the side information, whose size depends on version and channels: in an
  // MPEG-1 stereo frame without CRC it starts at byte 4 + 32 = 36.
  const std::size_t sideInfo = header.version == Version::Mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  std::size_t at = 4 + (header.crc ? 2 : 0) + sideInfo;
  if (frame.size() < at + 8) return;
  const std::string id(reinterpret_cast<const char*>(frame.data() + at), 4);
  if (id != "Xing" && id != "Info") return;
  // Set before the LAME check, so a tag frame without that extension is still left out of the
  // audio frames.
  isTag = true;
  const std::uint32_t flags = bigEndian32(frame.data() + at + 4);
  at += 8;
  // A field takes up space only when its flag is set, so the extension's position shifts with the
  // flags.
  if (flags & 1) at += 4;    // frame count
  if (flags & 2) at += 4;    // byte count
  if (flags & 4) at += 100;  // seek table
  if (flags & 8) at += 4;    // quality
  // The LAME extension: a 9-byte encoder name, then at offset 21 the delay and
  // the padding as two 12-bit numbers.
  if (frame.size() < at + 24) return;
  const std::string encoder(reinterpret_cast<const char*>(frame.data() + at), 4);
  if (encoder != "LAME" && encoder != "Lavf" && encoder != "Lavc") return;
  const std::uint8_t* d = frame.data() + at + 21;
  stream.hasLameTag = true;
  // Three bytes hold both numbers: 0x24 0x03 0xE8 gives delay 0x240 = 576 and padding 0x3E8 =
  // 1000.
  stream.encoderDelay = (d[0] << 4) | (d[1] >> 4);
  stream.padding = ((d[1] & 0x0F) << 8) | d[2];
}

}  // namespace

long Mp3Stream::samples() const {
  if (!ok() || !hasLameTag) return 0;
  const long total = audioFrames * samplesPerFrame - encoderDelay - padding;
  return total > 0 ? total : 0;
}

Mp3Stream Mp3Stream::walk(std::span<const std::uint8_t> bytes) {
  Mp3Stream stream;
  std::size_t begin = 0;
  std::size_t end = bytes.size();
  if (end >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
    // ID3v2 sizes carry seven bits per byte, so 0, 0, 2, 1 means 2 * 128 + 1 = 257. The size
    // excludes the 10-byte header and the optional 10-byte footer. A size reaching past the data
    // skips the loop and ends as "no frames".
    const std::size_t size = (std::size_t{bytes[6]} << 21) | (std::size_t{bytes[7]} << 14) |
                             (std::size_t{bytes[8]} << 7) | bytes[9];
    begin = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
  }
  if (end >= 128 && bytes[end - 128] == 'T' && bytes[end - 127] == 'A' && bytes[end - 126] == 'G') end -= 128;

  long frames = 0;
  bool firstIsTag = false;
  std::size_t at = begin;
  while (at < end) {
    if (end - at < 4) {
      stream.error = "stray bytes after the last frame at " + std::to_string(at);
      return stream;
    }
    FrameHeader header;
    if (std::string problem = parseHeader(bytes.data() + at, header); !problem.empty()) {
      stream.error = problem + " at byte " + std::to_string(at);
      return stream;
    }
    if (frames == 0) {
      stream.sampleRate = header.sampleRate;
      stream.channels = header.channels;
      stream.samplesPerFrame = header.version == Version::Mpeg1 ? 1152 : 576;
    } else if (header.sampleRate != stream.sampleRate || header.channels != stream.channels) {
      // The sample rates of the three versions do not overlap, so an equal rate also means an
      // equal version, and samplesPerFrame holds for the whole stream.
      stream.error = "frame " + std::to_string(frames) + " changes the format";
      return stream;
    }
    // This check keeps the subspan below in range and stops the position from passing the end.
    if (static_cast<std::size_t>(header.length) > end - at) {
      stream.error = "frame " + std::to_string(frames) + " is cut off";
      return stream;
    }
    if (frames == 0) readTag(bytes.subspan(at, static_cast<std::size_t>(header.length)), header, stream, firstIsTag);
    at += static_cast<std::size_t>(header.length);
    ++frames;
  }
  if (frames == 0) {
    stream.error = "no frames";
    return stream;
  }
  // Frame numbers in the error texts include the tag frame; only this count leaves it out.
  stream.audioFrames = frames - (firstIsTag ? 1 : 0);
  return stream;
}

}  // namespace lumeno::test
