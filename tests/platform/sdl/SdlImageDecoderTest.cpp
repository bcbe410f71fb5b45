// PNG decoding on SDL2_image. The fixtures (made by make_test_pictures.py) hold
// the same 3 x 2 pixels as RGBA and as a palette with transparency.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlImageDecoder.h"
#include "support/SdlLoopHarness.h"

using lumeno::platform::Picture;
using lumeno::platform::SdlImageDecoder;
using lumeno::testing::SdlLoopHarness;

namespace {

const std::string Fixtures = LUMENO_TEST_FIXTURES;

// The fixture's pixels as 0xAARRGGBB, rows from the top.
const std::uint32_t Expected[2][3] = {
    {0xFFFF0000, 0x8000FF00, 0x000000FF},
    {0xFFFFFFFF, 0x40000000, 0xC8123456},
};

std::vector<std::uint8_t> readFixture(const std::string& name) {
  std::ifstream in(Fixtures + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectFixturePixels(const Picture& picture) {
  ASSERT_EQ(picture.width(), 3);
  ASSERT_EQ(picture.height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(picture.getPixel32(x, y), Expected[y][x]) << std::hex << "at " << x << "," << y;
  // The bytes themselves are R, G, B, A: the half-clear green pixel.
  const auto& rgba = picture.rgba();
  EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin() + 4, rgba.begin() + 8)), (std::vector<std::uint8_t>{0, 255, 0, 128}));
}

// Bytes that are not a whole PNG picture.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> badInputs() {
  const auto good = readFixture("rgba.png");
  std::vector<std::uint8_t> corrupt = good;
  corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the compressed pixels: the CRC no longer matches
  std::vector<std::uint8_t> huge = good;
  huge[16] = 0x7F;  // IHDR width of about two thousand million pixels
  const std::string text = "not a picture at all";
  return {
      {"empty", {}},
      {"text", {text.begin(), text.end()}},
      {"signature only", {good.begin(), good.begin() + 8}},
      {"cut in half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
      {"damaged pixels", corrupt},
      {"absurd size", huge},
  };
}

TEST(SdlImageDecoder, DecodesOnALaterTurnWithStraightAlpha) {
  SdlLoopHarness h;
  ASSERT_TRUE(h.ok()) << h.error();
  SdlImageDecoder decoder(h.loop);
  for (const std::string name : {"rgba.png", "palette.png"}) {
    SCOPED_TRACE(name);
    std::shared_ptr<Picture> picture;
    std::string error;
    decoder.decode(readFixture(name), [&](std::shared_ptr<Picture> p) { picture = std::move(p); },
                   [&](const std::string& e) { error = e; });
    EXPECT_EQ(picture, nullptr) << "never inside decode()";
    ASSERT_TRUE(h.runUntil([&] { return picture || !error.empty(); }, 3.0));
    ASSERT_NE(picture, nullptr) << error;
    expectFixturePixels(*picture);
  }
}

TEST(SdlImageDecoder, BadBytesReportAnErrorNeverAPicture) {
  SdlLoopHarness h;
  ASSERT_TRUE(h.ok()) << h.error();
  SdlImageDecoder decoder(h.loop);
  std::vector<std::string> outcomes;  // in the order they arrive
  const auto inputs = badInputs();
  for (const auto& [name, bytes] : inputs)
    decoder.decode(bytes, [&, n = name](std::shared_ptr<Picture>) { outcomes.push_back(n + ": picture"); },
                   [&, n = name](const std::string& e) { outcomes.push_back(n + (e.empty() ? ": no reason" : ": error")); });
  // A good picture after the bad ones still decodes, and reports last.
  decoder.decode(readFixture("rgba.png"), [&](std::shared_ptr<Picture>) { outcomes.push_back("good: picture"); },
                 [&](const std::string&) { outcomes.push_back("good: error"); });
  ASSERT_TRUE(h.runUntil([&] { return outcomes.size() == inputs.size() + 1; }, 5.0));
  std::vector<std::string> expected;
  for (const auto& input : inputs) expected.push_back(input.first + ": error");
  expected.push_back("good: picture");
  EXPECT_EQ(outcomes, expected);
}

// What standard error receives while `work` runs.
template <typename Work>
std::string standardErrorOf(Work work) {
  std::fflush(stderr);
  const int saved = ::dup(2);
  FILE* capture = std::tmpfile();
  ::dup2(::fileno(capture), 2);
  work();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::rewind(capture);
  std::string text;
  for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

// A truncated or damaged file is told apart in the reason, and the decoding
// library adds no complaint of its own to the log.
TEST(SdlImageDecoder, TruncatedAndDamagedFilesGiveOneReasonAndNothingElse) {
  const auto good = readFixture("rgba.png");
  auto damaged = good;
  damaged[damaged.size() - 20] ^= 0xFF;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"cut in half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "truncated"},
      {"without its end chunk", {good.begin(), good.end() - 12}, "truncated"},
      {"cut inside the end chunk", {good.begin(), good.end() - 1}, "truncated"},
      {"damaged pixels", damaged, "damaged"},
  };
  for (const auto& c : cases) {
    std::string error;
    std::shared_ptr<Picture> picture;
    const std::string written = standardErrorOf([&] { picture = SdlImageDecoder::decodePng(c.bytes, error); });
    EXPECT_EQ(picture, nullptr) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(written, "") << c.name;
  }
}

void bigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void appendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  bigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  bigEndian(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A whole, well-formed grey PNG file whose header says width x height; its
// pixels are `rows` rows of that width (fewer rows than the header says make
// a file that only a decoder that gets past the header would find short).
std::vector<std::uint8_t> greyPng(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  bigEndian(header, width);
  bigEndian(header, height);
  header.insert(header.end(), {8, 0, 0, 0, 0});  // 8 bits of grey
  appendChunk(png, "IHDR", header);
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(rows) * (width + 1), 0x80);
  for (std::size_t row = 0; row < rows; ++row) raw[row * (width + 1)] = 0;  // filter: none
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  appendChunk(png, "IDAT", packed);
  appendChunk(png, "IEND", {});
  return png;
}

// The bound on a picture's size: up to MaxSide on each side decodes; a
// header that claims more is refused, with its size in the reason, before a
// pixel is decoded (the 16384 x 16384 file is a few bytes, not gigabytes).
TEST(SdlImageDecoder, PicturesLargerThanTheBoundAreRefusedFromTheirHeader) {
  constexpr std::uint32_t Max = SdlImageDecoder::MaxSide;
  const struct {
    std::uint32_t width, height, rows;
    bool decodes;
  } cases[] = {
      {Max, Max, Max, true},
      {Max + 1, 1, 1, false},
      {1, Max + 1, 1, false},
      {16384, 16384, 1, false},
      {0x7FFFFFFF, 0x7FFFFFFF, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::string error;
    const auto picture = SdlImageDecoder::decodePng(greyPng(c.width, c.height, c.rows), error);
    EXPECT_EQ(picture != nullptr, c.decodes) << error;
    if (picture) {
      EXPECT_EQ(picture->width(), static_cast<int>(c.width));
      EXPECT_EQ(picture->height(), static_cast<int>(c.height));
      EXPECT_EQ(picture->getPixel32(static_cast<int>(Max - 1), static_cast<int>(Max - 1)), 0xFF808080u);
    } else {
      EXPECT_NE(error.find(std::to_string(c.width) + " x " + std::to_string(c.height) + " pixels, larger than the " +
                           std::to_string(Max) + " x " + std::to_string(Max)),
                std::string::npos)
          << error;
    }
  }
}

TEST(SdlImageDecoder, DecodeNowGivesThePictureOrNullptr) {
  SdlLoopHarness h;
  ASSERT_TRUE(h.ok()) << h.error();
  SdlImageDecoder decoder(h.loop);
  auto picture = decoder.decodeNow(readFixture("rgba.png"));
  ASSERT_NE(picture, nullptr);
  expectFixturePixels(*picture);
  for (const auto& [name, bytes] : badInputs()) EXPECT_EQ(decoder.decodeNow(bytes), nullptr) << name;
}

}  // namespace
