// PNG decoding on SDL2_image. The fixtures (made by make_test_pictures.py) hold
// the same 3 x 2 pixels as RGBA and as a palette with transparency.
#include <gtest/gtest.h>

#include <unistd.h>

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
