// The real root with the app's real scenes and form, on the test backends,
// walked through the shell's whole path: the splash hands over to the menu
// once the pictures are in and its fade is over; scene 11 plays the ending
// with the newsletter form above it; after the ending the menu's buttons
// work, and a double click on a lesson's home button stays on the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetPaths.h"
#include "display/Stage.h"
#include "lessons/StandaloneLesson.h"
#include "shell/AppRootFixture.h"
#include "signup/EmailAddressCollector.h"

namespace lumeno::testing {
namespace {

class AppScenesTest : public AppRootFixture {
 protected:
  void SetUp() override {
    AppRootFixture::SetUp();
    // This run is the fifth long one, so the form is due at five minutes.
    p.storage.files[EmailAddressCollector::CounterFile] = "4";
    SceneFactories factories = defaultSceneFactories();
    factories.newsletterForm = [](Globals& g, const std::string& title) {
      return std::make_shared<EmailAddressCollector>(g, title, "news.example.org");
    };
    start(std::move(factories));
  }

  EmailAddressCollector& form() const { return static_cast<EmailAddressCollector&>(*root->collector()); }
};

TEST_F(AppScenesTest, FromTheSplashThroughTheEndingBackToTheLessons) {
  // The splash, with the form above it; the pictures load between frames.
  ASSERT_EQ(root->numChildren(), 2);
  EXPECT_EQ(shown(), root->SceneList()[AppRoot::Splash]);
  EXPECT_EQ(root->childAt(1), root->collector());
  p.scheduler.runUntilIdle();
  ASSERT_TRUE(root->globals()->startGame);
  EXPECT_EQ(root->WordsArray()->size(), 190u);

  // Untouched, the splash fades for 1000 frames and then shows the menu.
  frames(999);
  EXPECT_EQ(shown(), root->SceneList()[AppRoot::Splash]);
  frames(1);
  ASSERT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
  EXPECT_EQ(root->SceneList()[AppRoot::Splash]->stage(), nullptr);
  EXPECT_EQ(root->numChildren(), 2);
  p.scheduler.runUntilIdle();  // the menu's context
  frames(20);

  // Five minutes in, the form comes up; lesson 9's last word leads to the
  // ending (scene 11), which plays below the form.
  p.scheduler.advance(EmailAddressCollector::TimerSeconds);
  ASSERT_TRUE(form().isShown());
  root->globals()->NavigateScenes(AppRoot::MenuEnding);
  p.scheduler.runUntilIdle();
  EXPECT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
  EXPECT_TRUE(menu().endingIsPlaying);
  EXPECT_EQ(root->childAt(1), root->collector()) << "the form stays on top";
  const auto ending = channelOf("sounds/s4.mp3");
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->loops, 2);
  frames(30);
  p.scheduler.advance(AppRoot::SceneChangeHoldSeconds);
  const Point lesson3 = centreOf(*menu().comp[Ui::LessonNum03]);
  EXPECT_TRUE(stage.hitTest(lesson3)->isInside(root->collector().get())) << "the form is hit, not the menu";
  clickAt(lesson3);
  EXPECT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);

  // The form is closed and the ending's music ends: the menu is as before.
  clickAt(centreOf(*form().parts().circle));
  EXPECT_FALSE(form().isShown());
  ending->finish();
  EXPECT_FALSE(menu().endingIsPlaying);
  EXPECT_EQ(menu().comp[Ui::kotelSPR]->parent(), nullptr);
  EXPECT_EQ(menu().comp[Ui::plainSPR]->parent(), nullptr);

  // Its lesson buttons work again: lesson 3 opens.
  clickAt(lesson3);
  ASSERT_EQ(shown(), root->SceneList()[3]);
  p.scheduler.runUntilIdle();
  p.scheduler.advance(AppRoot::SceneChangeHoldSeconds);

  // A double click on the lesson's home button leads to the menu, and the
  // second click does not reach the lesson 3 button in the same place.
  auto& lesson = dynamic_cast<StandaloneLesson&>(*root->SceneList()[3]);
  const Point home = centreOf(*lesson.comp[Ui::HomeMenu_Btn]);
  // The menu's lesson 3 button is put under the lesson's home button, so
  // that a second click there would open the lesson again.
  Container& lesson3Button = *menu().comp[Ui::LessonNum03];
  const Point buttonCentre = centreOf(lesson3Button);
  const double toWindowX = menu().UI->scaleX() * menu().menuPicture->scaleX();
  const double toWindowY = menu().UI->scaleY() * menu().menuPicture->scaleY();
  lesson3Button.setPosition(lesson3Button.x() + (home.x - buttonCentre.x) / toWindowX,
                            lesson3Button.y() + (home.y - buttonCentre.y) / toWindowY);
  ASSERT_TRUE(lesson3Button.boundsIn(nullptr).contains(home)) << "the two share a place";
  clickAt(home);
  ASSERT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
  clickAt(home);
  EXPECT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
  // A deliberate click a moment later opens the lesson again.
  p.scheduler.runUntilIdle();
  p.scheduler.advance(AppRoot::SceneChangeHoldSeconds);
  clickAt(home);
  EXPECT_EQ(shown(), root->SceneList()[3]);
  EXPECT_EQ(root->numChildren(), 2);
}

// A learner who opens a lesson and clicks a block as soon as it is drawn is
// heard: only a press where the opening click was (the rest of a double
// click) is held off for a moment after the change.
TEST_F(AppScenesTest, APressAwayFromTheOpeningClickReachesTheLessonAsSoonAsItsBoardIsBuilt) {
  p.scheduler.runUntilIdle();
  frames(1000);
  ASSERT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
  p.scheduler.runUntilIdle();
  p.scheduler.advance(AppRoot::SceneChangeHoldSeconds);
  const Point opening = centreOf(*menu().comp[Ui::LessonNum01]);
  clickAt(opening);
  ASSERT_EQ(shown(), root->SceneList()[1]);
  auto& lesson = dynamic_cast<StandaloneLesson&>(*root->SceneList()[1]);
  p.scheduler.runUntilIdle();  // the context: the board is built (no time passes)
  frames(2);
  ASSERT_GT(lesson.renderer.objects.size(), 1u);

  // The middle of a block's drawn front face, well away from the opening click.
  auto drawn = [&](const render::Object3D& block) {
    const glm::dvec4 clip = lesson.renderer.camera->worldToClipMatrix() *
                            glm::dvec4(block.posX, block.posY, block.posZ + 0.85 * block.size(), 1.0);
    const render::ViewFit& fit = lesson.renderer.lastFit();
    return Point{fit.x + (clip.x / clip.w + 1) / 2 * fit.width, fit.y + (1 - clip.y / clip.w) / 2 * fit.height};
  };
  const render::Object3D* far = nullptr;
  Point at;
  for (std::size_t i = 1; i < lesson.renderer.objects.size() && !far; ++i) {
    at = drawn(*lesson.renderer.objects[i]);
    const bool away = std::abs(at.x - opening.x) > 40 ||
                      std::abs(at.y - opening.y) > 40;
    DisplayObject* hit = stage.hitTest(at);
    if (away && (!hit || hit == &stage)) far = lesson.renderer.objects[i].get();
  }
  ASSERT_NE(far, nullptr);
  const std::size_t loadsBefore = p.sound.loads.size();
  clickAt(at);
  p.scheduler.runUntilIdle();
  bool spoken = false;
  for (std::size_t i = loadsBefore; i < p.sound.loads.size(); ++i)
    spoken = spoken || p.sound.loads[i]->path == nameSoundPaths(far->Name, root->globals()->dialect).front();
  EXPECT_TRUE(spoken) << "the press on " << far->Name << " was dropped";
}

// Once the pictures are in, a press on the splash opens the menu at once.
TEST_F(AppScenesTest, APressOnTheLoadedSplashOpensTheMenuAtOnce) {
  p.scheduler.runUntilIdle();
  frames(5);
  clickAt(Point{400, 240});
  EXPECT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
  EXPECT_EQ(root->collector(), root->childAt(1));
}

}  // namespace
}  // namespace lumeno::testing
