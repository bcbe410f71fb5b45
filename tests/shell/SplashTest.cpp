// The splash: its music, its backdrop and 31 flying letters, the flight, the
// 1000-frame fade after the preload and the one hand-over to the menu, also
// without a GPU context; the line that says a press or a key goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "content/LessonContent.h"
#include "pictures/BuiltInPictures.h"
#include "render/Object3D.h"
#include "shell/SceneFixture.h"
#include "shell/splash.h"

namespace lumeno::testing {
namespace {

class SplashTest : public SceneFixture {
 protected:
  std::vector<std::string> letters = LessonContent::builtIn().Alef_Bet_Letters;
  std::shared_ptr<splash> scene = std::make_shared<splash>(globals, letters);

  void show() {
    stage.addChild(scene);
    turn();  // the context and the music arrive
  }
  std::shared_ptr<platform::testing::FakeChannel> music() const { return channelOf("sounds/s2.mp3"); }
  double depthOf(const render::Object3D& o) const { return o.modelToWorld[3][2]; }
  // The go-on line as the learner sees it: shown up the whole tree.
  bool hintShows() const {
    for (const DisplayObject* o = scene->goOnHint.get(); o; o = o->parent())
      if (!o->visible() || o == &stage) return o == &stage;
    return false;
  }
  void windowSize(int w, int h) {
    p.window.widthValue = w;
    p.window.heightValue = h;
    stage.onResize(w, h);
  }
};

TEST_F(SplashTest, PlaysItsMusicOnceAndAsksForAContext) {
  show();
  ASSERT_NE(music(), nullptr);
  EXPECT_EQ(music()->loops, 1);
  EXPECT_EQ(music()->startSeconds, 0);
  EXPECT_EQ(p.gpu.requests, 1);
  EXPECT_EQ(scene->UI->parent(), scene.get());
  // The layer holds only its hidden layout frame and the go-on line, hidden too.
  ASSERT_EQ(scene->UI->numChildren(), 2);
  EXPECT_FALSE(scene->UI->childAt(0)->visible());
  EXPECT_EQ(scene->UI->childAt(1), scene->goOnHint);
  EXPECT_FALSE(hintShows());
  // The end of the music changes nothing.
  music()->finish();
  frames(3);
  EXPECT_TRUE(scene->isTicking());
}

TEST_F(SplashTest, BuildsTheBackdropAndOneBlockPerLetterInTableOrder) {
  show();
  const auto& objects = scene->renderer.objects;
  ASSERT_EQ(objects.size(), 32u);
  EXPECT_EQ(objects[0], scene->backdrop);
  for (std::size_t k = 0; k < letters.size(); ++k) EXPECT_EQ(objects[k + 1]->Name, letters[k]) << k;

  // The backdrop: centre (0, 4, -30), scale 1.7 x 1.7 x 1, size 6.1, a half
  // turn about y: its x and z axes point the other way.
  const auto& m = scene->backdrop->modelToWorld;
  EXPECT_NEAR(m[3][0], 0, 1e-12);
  EXPECT_NEAR(m[3][1], 4, 1e-12);
  EXPECT_NEAR(m[3][2], -30, 1e-12);
  EXPECT_NEAR(m[0][0], -1.7, 1e-12);
  EXPECT_NEAR(m[1][1], 1.7, 1e-12);
  EXPECT_NEAR(m[2][2], -1, 1e-12);
  EXPECT_DOUBLE_EQ(scene->backdrop->size(), 6.1);
  // The camera looks at the origin.
  ASSERT_TRUE(scene->renderer.camera.has_value());
  EXPECT_EQ(scene->renderer.camera->targetX(), 0);
  EXPECT_EQ(scene->renderer.camera->targetY(), 0);
  EXPECT_EQ(scene->renderer.camera->targetZ(), 0);
  EXPECT_EQ(scene->renderer.camera->positionZ(), 4);
}

// x, y = (r - 0.5) x 4, z0 = r x 15 - 30, s = r x 0.3, drawn in that order;
// the block starts at z0 - 20, turned half about x.
TEST_F(SplashTest, BlocksArePlacedFromFreshRandomNumbers) {
  p.system.randomValues = {0.75, 0.25, 0.5, 0.2, /* second block */ 0.0, 0.999, 0.0, 0.0};
  show();
  const auto& first = *scene->blocks[0];
  const auto& m = first.modelToWorld;
  EXPECT_NEAR(m[3][0], 1, 1e-12);
  EXPECT_NEAR(m[3][1], -1, 1e-12);
  EXPECT_NEAR(m[3][2], -42.5, 1e-12);
  EXPECT_NEAR(m[0][0], 0.06, 1e-12);
  EXPECT_NEAR(m[1][1], -0.06, 1e-12);  // the half turn about x
  EXPECT_NEAR(m[2][2], -0.06, 1e-12);
  ASSERT_TRUE(first.TargetPosition.has_value());
  EXPECT_NEAR(first.TargetPosition->x, 1, 1e-12);
  EXPECT_NEAR(first.TargetPosition->y, -1, 1e-12);
  EXPECT_NEAR(first.TargetPosition->z, -22.5, 1e-12);
  EXPECT_EQ(first.size(), 1);

  const auto& second = *scene->blocks[1];
  EXPECT_NEAR(second.modelToWorld[3][0], -2, 1e-12);
  EXPECT_NEAR(second.modelToWorld[3][1], 1.996, 1e-12);
  EXPECT_NEAR(second.modelToWorld[3][2], -50, 1e-12);
  EXPECT_NEAR(second.modelToWorld[0][0], 0, 1e-12);
}

TEST_F(SplashTest, BlocksTakeTheStandardColoursAndTheirLettersFaces) {
  show();
  for (const auto& block : scene->blocks) {
    EXPECT_FALSE(block->Selected);
    EXPECT_EQ(block->MaterialColor, &block->DiffuseColor);
    EXPECT_NEAR(block->DiffuseColor.r, 104 / 255.0, 1e-12);
    EXPECT_NEAR(block->DiffuseColor.g, 234 / 255.0, 1e-12);
    EXPECT_NEAR(block->DiffuseColor.b, 210 / 255.0, 1e-12);
    EXPECT_NEAR(block->SelectionColor.g, 113 / 255.0, 1e-12);
    EXPECT_NEAR(block->EmbientColor.r, 1 / 255.0, 1e-12);
    EXPECT_NEAR(block->EmbientColor.b, 2 / 255.0, 1e-12);
    ASSERT_NE(block->texture, 0u);
  }
  // Each face is its letter's registry picture (the test decoder keeps sizes).
  auto gpu = context();
  const auto& alef = gpu->textures.at(scene->blocks[0]->texture);
  const auto expected = decoder.decodeNow(BuiltInPictures::texture("Alef"));
  EXPECT_EQ(alef.width, expected->width());
  const auto& bg = gpu->textures.at(scene->backdrop->texture);
  EXPECT_EQ(bg.width, decoder.decodeNow(BuiltInPictures::texture("bg2"))->width());
}

TEST(SplashFlight, OneUnitNearerOrBackHome) {
  struct Case {
    double depth, home, next;
  };
  const Case cases[] = {
      {-42.5, -22.5, -41.5},
      {1.6, -22.5, -22.5},  // 2.6 would pass the front: home instead
      {1, -22.5, 2},        // exactly 2 stays
      {2, -17, -17},
      {-31, -30, -30},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(splash::nextDepth(c.depth, c.home), c.next) << c.depth;
}

TEST_F(SplashTest, EachFrameMovesEveryBlockBeforeDrawingIt) {
  show();
  auto& block = *scene->blocks[4];
  const double start = depthOf(block);
  frames(1);
  EXPECT_DOUBLE_EQ(depthOf(block), start + 1);
  EXPECT_DOUBLE_EQ(block.posZ, start + 1);
  EXPECT_NEAR(depthOf(*scene->backdrop), -30, 1e-12);  // the backdrop stays

  // A block at 1.6 steps to its home depth, and is drawn there on that frame.
  block.modelToWorld[3][2] = 1.6;
  auto gpu = context();
  gpu->draws.clear();
  frames(1);
  EXPECT_DOUBLE_EQ(depthOf(block), block.TargetPosition->z);
  ASSERT_EQ(gpu->draws.size(), 32u);
  const glm::dmat4 expected = scene->renderer.camera->worldToClipMatrix() * block.modelToWorld;
  // The letters come first, in list order, the backdrop after them.
  EXPECT_EQ(gpu->draws.back().indexBuffer, scene->backdrop->tris);
  const auto& rows = gpu->draws[4].vertexConstants;
  ASSERT_GE(rows.size(), 16u);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(rows[std::size_t(r * 4 + c)], expected[c][r], 1e-4) << r << c;
  EXPECT_EQ(gpu->presents, 2);
}

// From 20 behind home up to depth 2, then from home to 2 again and again.
TEST_F(SplashTest, ABlockFliesToTheFrontThenFromItsHome) {
  p.system.randomValues = {0.5, 0.5, 0.0, 0.5};  // x = y = 0, z0 = -30
  show();
  auto& block = *scene->blocks[0];
  frames(52);  // -50 + 52 = 2
  EXPECT_DOUBLE_EQ(depthOf(block), 2);
  frames(1);
  EXPECT_DOUBLE_EQ(depthOf(block), -30);
  frames(32);
  EXPECT_DOUBLE_EQ(depthOf(block), 2);
  frames(1);
  EXPECT_DOUBLE_EQ(depthOf(block), -30);
}

TEST_F(SplashTest, WaitsForThePreloadThenFadesForExactly1000Frames) {
  show();
  frames(200);
  EXPECT_EQ(scene->fadeFrame(), 0);
  EXPECT_EQ(music()->volume(), 1);
  globals.startGame = true;
  frames(500);
  EXPECT_NEAR(music()->volume(), 0.5, 1e-12);
  frames(499);
  EXPECT_TRUE(navigations.empty());
  EXPECT_NEAR(music()->volume(), 0.001, 1e-12);
  EXPECT_FALSE(context()->isDisposed());
  frames(1);
  EXPECT_EQ(navigations, std::vector<int>{0});
  EXPECT_TRUE(context()->isDisposed());
  EXPECT_TRUE(music()->stopped);
  EXPECT_EQ(scene->volume(), 0);
  EXPECT_FALSE(stage.hasListener(EventType::EnterFrame));
  EXPECT_FALSE(stage.hasListener(EventType::Resize));
  frames(50);
  EXPECT_EQ(navigations, std::vector<int>{0});  // exactly once
}

// The fade goes on in silence when the music has ended before it.
TEST_F(SplashTest, FadeRunsItsCourseAfterTheMusicEnded) {
  show();
  music()->finish();
  globals.startGame = true;
  frames(999);
  EXPECT_TRUE(navigations.empty());
  frames(1);
  EXPECT_EQ(navigations, std::vector<int>{0});
}

// Frames before the context do not count: the fade starts on the first drawn frame.
TEST_F(SplashTest, PreloadFinishedBeforeTheContext) {
  p.gpu.manualAnswers = true;
  stage.addChild(scene);
  turn();
  globals.startGame = true;
  frames(300);
  EXPECT_EQ(scene->fadeFrame(), 0);
  auto gpu = p.gpu.answerRequest();
  ASSERT_NE(gpu, nullptr);
  frames(1);
  EXPECT_EQ(scene->fadeFrame(), 1);
  EXPECT_EQ(gpu->presents, 1);
  frames(998);
  EXPECT_TRUE(navigations.empty());
  frames(1);
  EXPECT_EQ(navigations, std::vector<int>{0});
}

// No context: the failure is logged, the tick runs without drawing, and the
// splash fades and hands over as it would with one.
TEST_F(SplashTest, WithoutAContextItStillFadesAndHandsOver) {
  p.gpu.failWith = platform::GpuError{12, "context lost"};
  show();
  EXPECT_NE(std::find(log.begin(), log.end(), "12: context lost"), log.end());
  EXPECT_TRUE(scene->renderer.objects.empty());
  EXPECT_TRUE(scene->isTicking());
  frames(10);
  EXPECT_TRUE(navigations.empty());
  EXPECT_FALSE(hintShows());
  globals.startGame = true;
  frames(999);
  EXPECT_TRUE(navigations.empty());
  EXPECT_TRUE(hintShows()) << "the 2D layer shows without a 3D view";
  EXPECT_NEAR(music()->volume(), 0.001, 1e-12);
  frames(1);
  EXPECT_EQ(navigations, std::vector<int>{0});
  EXPECT_TRUE(p.gpu.contexts.empty());
}

// The music may load after the fade began: it starts at the fade's volume.
TEST_F(SplashTest, MusicThatArrivesLateJoinsTheFade) {
  p.sound.manualLoads = true;
  show();
  globals.startGame = true;
  frames(250);
  p.sound.loads.back()->completeLoad(60);
  ASSERT_NE(music(), nullptr);
  EXPECT_NEAR(music()->volume(), 0.75, 1e-12);
}

// When the root takes the splash off at the hand-over, nothing of it runs on.
TEST_F(SplashTest, HandOverLeavesTheStageToTheNextScene) {
  auto next = std::make_shared<Container>();
  globals.NavigateScenes = [&](int n) {
    navigations.push_back(n);
    stage.removeChild(scene.get());
    stage.addChild(next);
  };
  show();
  globals.startGame = true;
  frames(1000);
  EXPECT_EQ(navigations, std::vector<int>{0});
  EXPECT_EQ(scene->parent(), nullptr);
  EXPECT_EQ(next->parent(), &stage);
  EXPECT_EQ(stage.numChildren(), 1);
  EXPECT_FALSE(scene->isRunning());
}

// The music is played once in the whole visit: not again after its end, not
// during the fade, not at the hand-over.
TEST_F(SplashTest, PlaysItsMusicExactlyOnce) {
  show();
  const auto plays = [&] {
    return std::count_if(p.sound.channels.begin(), p.sound.channels.end(),
                         [](const auto& c) { return c->path == "sounds/s2.mp3"; });
  };
  ASSERT_EQ(plays(), 1);
  music()->finish();
  frames(120);
  turn();
  globals.startGame = true;
  frames(1000);
  turn();
  EXPECT_EQ(navigations, std::vector<int>{0});
  EXPECT_EQ(plays(), 1);
  EXPECT_EQ(p.sound.loadedPaths(), std::vector<std::string>{"sounds/s2.mp3"});
}

// Once the pictures are loaded, a press or a key ends the fade at once; the
// splash then hands over exactly as at the end of the fade.
TEST_F(SplashTest, APressOrAKeyAfterThePreloadOpensTheMenuAtOnce) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "key" : "press");
    navigations.clear();
    auto s = std::make_shared<splash>(globals, letters);
    stage.addChild(s);
    turn();
    globals.startGame = true;
    frames(10);
    ASSERT_TRUE(navigations.empty());
    if (byKey)
      stage.onKey(platform::KeyEvent{platform::Key::Other, true});
    else
      clickAt({400, 240});
    EXPECT_EQ(navigations, std::vector<int>{0});
    EXPECT_TRUE(s->handedOver());
    EXPECT_TRUE(context()->isDisposed());
    EXPECT_TRUE(channelOf("sounds/s2.mp3")->stopped);
    EXPECT_FALSE(stage.hasListener(EventType::EnterFrame));
    EXPECT_FALSE(stage.hasListener(EventType::Press));
    EXPECT_FALSE(stage.hasListener(EventType::KeyDown));
    clickAt({400, 240});
    frames(1000);
    EXPECT_EQ(navigations, std::vector<int>{0}) << "exactly once";
    stage.removeChild(s.get());
    globals.startGame = false;
  }
}

TEST_F(SplashTest, BeforeThePreloadPressesAndKeysChangeNothing) {
  show();
  frames(10);
  clickAt({400, 240});
  stage.onKey(platform::KeyEvent{platform::Key::Enter, true});
  stage.onKey(platform::KeyEvent{platform::Key::Enter, false});
  EXPECT_TRUE(navigations.empty());
  EXPECT_TRUE(scene->isTicking());
  EXPECT_EQ(music()->volume(), 1);
  // The fade, when it comes, still takes its 1000 frames.
  globals.startGame = true;
  frames(999);
  EXPECT_TRUE(navigations.empty());
  frames(1);
  EXPECT_EQ(navigations, std::vector<int>{0});
}

// The line comes with the preload's end, when a press or a key starts to go
// on, not before; it is drawn in white on its banner, in the words of the
// platform, and goes at the hand-over, also when the splash is shown again.
TEST_F(SplashTest, SaysThatAPressGoesOnOnlyOnceThePicturesAreLoaded) {
  struct Case {
    const char* platformTag;
    const char* words;
  };
  const Case cases[] = {{"PC", "Press a key or click to go on"}, {"AND", "Tap to go on"}, {"IOS", "Tap to go on"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platformTag);
    globals.system = c.platformTag;
    globals.startGame = false;
    navigations.clear();
    p.text.rendered.clear();
    if (scene->parent()) stage.removeChild(scene.get());
    scene = std::make_shared<splash>(globals, letters);
    show();
    frames(30);
    EXPECT_FALSE(hintShows());
    EXPECT_TRUE(p.text.rendered.empty());
    globals.startGame = true;
    frames(1);
    EXPECT_TRUE(hintShows());
    ASSERT_EQ(p.text.rendered.size(), 1u);
    EXPECT_EQ(p.text.rendered.back().text, c.words);
    EXPECT_EQ(p.text.rendered.back().rgb, 0xFFFFFFu);

    clickAt({400, 240});
    EXPECT_EQ(navigations, std::vector<int>{0});
    EXPECT_FALSE(hintShows());

    // Shown again (the preload long done), it starts without the line and
    // brings it on its first frame.
    stage.removeChild(scene.get());
    stage.addChild(scene);
    EXPECT_FALSE(hintShows());
    turn();
    frames(1);
    EXPECT_TRUE(hintShows());
  }
}

// At the foot of the view, centred, its words inside the banner and the
// banner inside the window; in a small window the words stay 14 pixels high
// or more (19 at 800 x 480, as laid out).
TEST_F(SplashTest, TheGoOnLineSitsAtTheFootAndStaysReadableInSmallWindows) {
  struct Case {
    int width, height;
    double minText, maxText;
  };
  const Case cases[] = {{800, 480, 19, 20}, {1280, 800, 30, 33}, {1900, 620, 24, 26}, {500, 300, 14, 15},
                        {333, 200, 14, 15}, {600, 1000, 14, 15}};
  show();
  globals.startGame = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    windowSize(c.width, c.height);
    frames(1);
    ASSERT_TRUE(hintShows());
    const Rect view = scene->UI->boundsIn(nullptr);
    const Rect banner = scene->goOnHint->boundsIn(nullptr);
    const Rect words = scene->goOnHint->childAt(0)->boundsIn(nullptr);
    EXPECT_NEAR(banner.x + banner.width / 2, view.x + view.width / 2, 1);
    EXPECT_GE(banner.x, view.x);
    EXPECT_LE(banner.right(), view.right());
    EXPECT_LE(banner.bottom(), view.bottom());
    EXPECT_GT(banner.y, view.y + view.height * 0.8);
    EXPECT_GE(words.x, banner.x);
    EXPECT_LE(words.right(), banner.right());
    EXPECT_GE(words.y, banner.y);
    EXPECT_LE(words.bottom(), banner.bottom());
    const double textPixels = p.text.rendered.back().style.size;
    EXPECT_GE(textPixels, c.minText);
    EXPECT_LE(textPixels, c.maxText);
  }
}

}  // namespace
}  // namespace lumeno::testing
