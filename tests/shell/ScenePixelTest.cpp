// The splash and the main menu on the real platform (SDL window and loop, GL
// ES on llvmpipe under Xvfb, the mixer's silent path), read back from the
// frame before it is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "content/Globals.h"
#include "content/LessonContent.h"
#include "display/Stage.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/testing/FakeServices.h"
#include "shell/SceneMainMenu.h"
#include "shell/splash.h"

namespace lumeno::testing {
namespace {

struct Rgb {
  int r, g, b;
  int sum() const { return r + g + b; }
};

Rgb at(const platform::Picture& p, double x, double y) {
  const std::uint32_t argb = p.getPixel32(int(x), int(y));
  return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

using Idle = platform::IgnoringListener;

class ScenePixelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    rig = platform::SdlPlatform::open({800, 480, "scene pixel test", false}, error).release();
    ASSERT_NE(rig, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete rig;
    rig = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(rig, nullptr);
    globals = std::make_unique<Globals>(rig->services());
    globals->NavigateScenes = [this](int n) { navigations.push_back(n); };
    stage = std::make_unique<Stage>(rig->window(), rig->services().renderer2D);
  }
  void TearDown() override {
    stage.reset();
    fixedGlobals.reset();
    globals.reset();
  }
  // Runs loop turns until `done` holds (at most about ten seconds).
  template <class Done>
  bool runUntil(Done done) {
    for (int turn = 0; turn < 2000 && !done(); ++turn) rig->loop().runTurn(rig->window(), idle, true);
    return done();
  }
  // One frame as the loop draws it; its pixels before the swap. (Drawn even
  // where the last one looked the same, which the loop would not draw.)
  platform::Picture frame() {
    stage->invalidate();
    stage->onFrame();
    rig->window().beginFrame();
    stage->onDraw();
    auto picture = platform::GlesRenderer2D::readPixels(0, 0, 800, 480, 480);
    rig->window().swap();
    return picture;
  }

  // A splash whose letters come from a fixed sequence of random numbers, so
  // that every run draws the same letters. (With the system's own, the moved
  // letters changed from 1 % to 3 % of the view from run to run, and a grid
  // of samples 20 pixels apart caught as few as 8 of them.)
  std::shared_ptr<splash> fixedSplash() {
    const platform::Services& real = rig->services();
    fixedServices = std::make_unique<platform::Services>(platform::Services{
        real.scheduler, real.window, real.gpu, real.sound, real.files, real.images, real.storage, real.http,
        fixedRandom, real.renderer2D, real.text});
    fixedGlobals = std::make_unique<Globals>(*fixedServices);
    fixedGlobals->system = "PC";
    return std::make_shared<splash>(*fixedGlobals, LessonContent::builtIn().Alef_Bet_Letters);
  }

  static platform::SdlPlatform* rig;
  platform::testing::FakeSystemServices fixedRandom;
  std::unique_ptr<platform::Services> fixedServices;
  std::unique_ptr<Globals> fixedGlobals;
  std::unique_ptr<Globals> globals;
  std::unique_ptr<Stage> stage;
  std::vector<int> navigations;
  Idle idle;
};

platform::SdlPlatform* ScenePixelTest::rig = nullptr;

TEST_F(ScenePixelTest, SplashShowsItsBackdropAndLettersThatMove) {
  auto scene = fixedSplash();
  stage->addChild(scene);
  ASSERT_TRUE(runUntil([&] { return scene->isTicking(); }));
  const auto first = frame();
  for (int i = 0; i < 20; ++i) frame();
  const auto later = frame();
  // The view is 784 x 480 at (0, 0): the 2 % strip at its right stays black.
  EXPECT_EQ(at(first, 792, 240).sum(), 0);
  // The backdrop is a deep blue all over the view.
  int blue = 0;
  for (int y = 10; y < 480; y += 20)
    for (int x = 10; x < 780; x += 20) {
      const Rgb c = at(first, x, y);
      blue += c.b > c.r && c.b > 40;
    }
  EXPECT_GT(blue, 24 * 39 / 2);
  // The letters flew on: every pixel of the view that changed between the
  // two frames counts (these letters change 1.5 % of them).
  int changed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 784; ++x) {
      const Rgb c = at(first, x, y), d = at(later, x, y);
      changed += std::abs(c.r - d.r) + std::abs(c.g - d.g) + std::abs(c.b - d.b) > 30;
    }
  EXPECT_GT(changed, 784 * 480 / 200);
  scene->clearListeners();
  stage->removeChild(scene.get());
}

// The go-on line: nothing of it before the pictures are loaded; then white
// words on a night-blue banner, centred at the foot of the view, in front of
// the letters.
TEST_F(ScenePixelTest, SplashShowsItsGoOnLineOnlyOnceThePicturesAreLoaded) {
  auto scene = fixedSplash();
  stage->addChild(scene);
  ASSERT_TRUE(runUntil([&] { return scene->isTicking(); }));
  const Rect banner = scene->goOnHint->boundsIn(nullptr);
  ASSERT_GT(banner.width, 200);
  ASSERT_GT(banner.height, 25);
  // Within the banner: pixels near white (the words) and pixels of the
  // banner's own night blue (0x16254A).
  const auto count = [&](const platform::Picture& shot) {
    int white = 0, night = 0;
    for (int y = int(banner.y) + 2; y < int(banner.bottom()) - 2; ++y)
      for (int x = int(banner.x) + 2; x < int(banner.right()) - 2; ++x) {
        const Rgb c = at(shot, x, y);
        white += c.r > 220 && c.g > 220 && c.b > 220;
        night += std::abs(c.r - 0x16) + std::abs(c.g - 0x25) + std::abs(c.b - 0x4A) < 12;
      }
    return std::pair{white, night};
  };
  const auto [whiteBefore, nightBefore] = count(frame());
  const int area = int(banner.width * banner.height);
  EXPECT_LT(nightBefore, area / 20);
  EXPECT_LT(whiteBefore, area / 50);  // the backdrop's stars

  fixedGlobals->startGame = true;
  frame();
  for (int i = 0; i < 30; ++i) {
    const auto [white, night] = count(frame());
    // The banner fills most of its box around the words, every frame.
    EXPECT_GT(night, area / 2) << i;
    EXPECT_GT(white, area / 20) << i;
  }
  EXPECT_NEAR(banner.x + banner.width / 2, 392, 2);  // the middle of the 784-pixel view
  EXPECT_GT(banner.y, 480 * 0.8);
  EXPECT_LE(banner.bottom(), 480 * 0.97);
  scene->clearListeners();
  stage->removeChild(scene.get());
}

TEST_F(ScenePixelTest, MenuShowsItsPictureFittedOverBlack) {
  auto menu = std::make_shared<SceneMainMenu>(*globals);
  stage->addChild(menu);
  ASSERT_TRUE(runUntil([&] { return menu->isTicking(); }));
  frame();  // the first frame decodes the pictures
  const auto shot = frame();
  // Right of the layer's 0.997 of the view's width (784 of 800) and below
  // its 0.97 of the height, the surface shows black; the picture starts at
  // the view's left edge.
  EXPECT_EQ(at(shot, 790, 240).sum(), 0);
  EXPECT_GT(at(shot, 2, 240).sum(), 0);
  EXPECT_EQ(at(shot, 400, 474).sum(), 0);
  // The picture itself: a blue background in the middle.
  const Rgb middle = at(shot, 400, 120);
  EXPECT_GT(middle.b, middle.r);
  // The quit button, coral, near the top of its face; lesson 1, teal.
  const Rect quit = menu->comp[Ui::Quit_Btn]->boundsIn(nullptr);
  EXPECT_LE(quit.right(), 800);
  const Rgb coral = at(shot, quit.x + quit.width * 0.75, quit.y + quit.height * 0.25);
  EXPECT_GT(coral.r, coral.g + 60);
  EXPECT_GT(coral.r, coral.b + 60);
  const Rect one = menu->comp[Ui::LessonNum01]->boundsIn(nullptr);
  const Rgb teal = at(shot, one.x + one.width * 0.3, one.y + one.height * 0.7);
  EXPECT_GT(teal.g, teal.r + 40);
  menu->clearListeners();
  stage->removeChild(menu.get());
}

}  // namespace
}  // namespace lumeno::testing
