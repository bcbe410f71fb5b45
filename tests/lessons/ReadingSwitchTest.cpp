// The reading chosen in the main menu reaches a lesson that was visited
// before the switch: lesson 5 reads the same row in the new dialect.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "content/LessonContent.h"
#include "lessons/FreeBuildingLesson.h"
#include "shell/SceneMainMenu.h"

namespace lumeno::testing {
namespace {

class ReadingSwitchTest : public BoardFixture {
 protected:
  std::shared_ptr<FreeBuildingLesson> lesson =
      Scene3D::create<FreeBuildingLesson>(globals, LessonContent::builtIn().combinedBlockList());
  std::shared_ptr<SceneMainMenu> menu = std::make_shared<SceneMainMenu>(globals);

  void SetUp() override {
    BoardFixture::SetUp();
    recordings({"sounds/s.mp3", "sounds/click.mp3", "sounds/clickerx.mp3", "sounds/ABSounds2/S/02-bet-ah.mp3",
                "sounds/ABSounds2/S/09-tav-tet-ah.mp3", "sounds/ABSounds2/A/a_bet-kamaz.mp3",
                "sounds/ABSounds2/A/a_taf-kamaz.mp3"});
    // The root's navigation: the one scene on the stage is replaced.
    globals.NavigateScenes = [this](int n) {
      navigations.push_back(n);
      stage.removeChildren();
      stage.addChild(n == 0 ? std::static_pointer_cast<Container>(menu) : lesson);
    };
  }
  std::size_t indexOf(const std::string& name) {
    for (std::size_t i = 1; i < 46; ++i)
      if (lesson->objects()[i]->Name == name) return i;
    ADD_FAILURE() << name;
    return 0;
  }
  // Builds `letter` with Kamaz under it on the empty board, presses it and
  // returns the recordings that started.
  std::vector<std::string> readWithKamaz(const std::string& letter) {
    const std::size_t before = p.sound.channels.size();
    dropAt(*lesson, *lesson->objects()[indexOf(letter)], {1.0, 11.0});
    dropAt(*lesson, *lesson->objects()[indexOf("Kamaz")], {1.0, 9.8});
    EXPECT_EQ(lesson->objects().size(), 48u);
    clickAt(faceCentre(*lesson, *lesson->objects()[46]));
    settle();
    std::vector<std::string> spoken;
    for (std::size_t i = before; i < p.sound.channels.size(); ++i) spoken.push_back(p.sound.channels[i]->path);
    clickAt(centreOf(*lesson->comp[Ui::Erase_btn]));
    frames(40);
    clickAt(centreOf(*lesson->comp[Ui::Erase_btn]));
    clickAt(centreOf(*lesson->comp[Ui::Erase_btn]));  // a double click clears the board
    settle();
    return spoken;
  }
  static bool holds(const std::vector<std::string>& spoken, const std::string& path) {
    return std::find(spoken.begin(), spoken.end(), path) != spoken.end();
  }
};

TEST_F(ReadingSwitchTest, AshkenaziChosenInTheMenuIsHeardInALessonVisitedBefore) {
  stage.addChild(menu);
  settle();
  clickAt(centreOf(*menu->comp[Ui::LessonNum05]));
  settle();
  ASSERT_EQ(lesson->parent(), &stage);
  EXPECT_TRUE(holds(readWithKamaz("Bet"), "sounds/ABSounds2/S/02-bet-ah.mp3"));
  EXPECT_TRUE(holds(readWithKamaz("Taf"), "sounds/ABSounds2/S/09-tav-tet-ah.mp3"));

  clickAt(centreOf(*lesson->comp[Ui::HomeMenu_Btn]));
  settle();
  ASSERT_EQ(menu->parent(), &stage);
  clickAt(centreOf(*menu->readingSwitch));
  EXPECT_EQ(globals.dialect, "A");
  clickAt(centreOf(*menu->comp[Ui::LessonNum05]));
  settle();
  ASSERT_EQ(lesson->parent(), &stage);
  EXPECT_EQ(navigations, (std::vector<int>{5, 0, 5}));

  const auto bet = readWithKamaz("Bet");
  EXPECT_TRUE(holds(bet, "sounds/ABSounds2/A/a_bet-kamaz.mp3"));
  EXPECT_FALSE(holds(bet, "sounds/ABSounds2/S/02-bet-ah.mp3"));
  // The palette's tav has a dagesh: in the Ashkenazi reading it is t.
  EXPECT_TRUE(holds(readWithKamaz("Taf"), "sounds/ABSounds2/A/a_taf-kamaz.mp3"));
}

}  // namespace
}  // namespace lumeno::testing
