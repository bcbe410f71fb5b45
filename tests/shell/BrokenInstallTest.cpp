// Starts with broken installs, on the test backends, with the app's real
// root, scenes and form. In each case the app starts, the log gains one line
// that names what is wrong, and the app works in every other way: the menu
// opens every lesson, each lesson's home button leads back to the menu, the
// hint of lessons 6 to 8 answers, and five minutes in the usage counter is
// saved wherever it can be.
//
// These are the cases the test backends show best: a machine that gives no
// 3D context while its window still draws (on the real stack the window and
// the 3D view share one GL context, so one cannot fail without the other), a
// full storage folder (its one write comes five minutes in, which only a test
// clock reaches quickly), and word pictures that are missing or broken, seen
// by every scene that reads them. Missing folders, broken files, a read-only
// storage folder and a machine without an audio device are started for real
// in tests/e2e/broken_install.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "shell/AppRootFixture.h"
#include "signup/EmailAddressCollector.h"

namespace lumeno::testing {
namespace {

// The first word picture the preload asks for.
std::string firstPicture() { return wordPictureLoadList(LessonContent::builtIn().MergedArrays).front(); }

// The note every start of a build without a newsletter host writes.
bool isBuildNote(const std::string& line) { return line.starts_with("newsletter: no newsletter host is set"); }

struct BrokenInstall {
  const char* name;
  std::function<void(platform::testing::TestPlatform&)> breakIt;
  // Texts the one new line holds; none: the intact install, no new line.
  std::vector<std::string> line;
  // The usage counter after five minutes (it starts at "1").
  const char* counter;
};

void PrintTo(const BrokenInstall& broken, std::ostream* out) { *out << broken.name; }

const BrokenInstall Cases[] = {
    {"intact", [](auto&) {}, {}, "2"},
    {"no 3D context",
     [](auto& p) { p.gpu.failWith = platform::GpuError{1, "no OpenGL ES context is current"}; },
     {"1: no OpenGL ES context is current"},
     "2"},
    {"full storage folder",
     // Said once for the folder, whichever file it stops first (the
     // counter, the learner's record).
     [](auto& p) { p.storage.failWrites = true; },
     {"private storage folder", "No space left on device", "every file saved after it"},
     "1"},
    {"no maps folder",
     [](auto& p) {
       for (const auto& path : wordPictureLoadList(LessonContent::builtIn().MergedArrays)) p.files.files.erase(path);
     },
     {"the folder maps/ is missing"},
     "2"},
    {"a damaged word picture", [](auto& p) { p.files.add(firstPicture(), "BAD: cut short"); }, {firstPicture()}, "2"},
};

class BrokenInstallTest : public AppRootFixture, public ::testing::WithParamInterface<BrokenInstall> {
 protected:
  void SetUp() override {
    AppRootFixture::SetUp();
    p.storage.files[EmailAddressCollector::CounterFile] = "1";
  }

  // The visible control named `name` inside `scene`, or nullptr.
  static DisplayObject* control(const DisplayObject& scene, const std::string& name) {
    const auto* container = dynamic_cast<const Container*>(&scene);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i) {
      const auto child = container->childAt(i);
      if (!child->visible()) continue;
      if (child->name() == name) return child.get();
      if (DisplayObject* found = control(*child, name)) return found;
    }
    return nullptr;
  }

  void settleScene() {
    p.scheduler.runUntilIdle();
    frames(2);
    p.scheduler.advance(AppRoot::SceneChangeHoldSeconds);
  }

  // Starts the app, walks it as described at the top, and returns the log.
  std::vector<std::string> startAndWalk() {
    start();
    p.scheduler.runUntilIdle();
    EXPECT_TRUE(root->globals()->startGame) << "the preload came to its end";
    clickAt(Point{400, 240});  // a press on the loaded splash opens the menu
    EXPECT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
    settleScene();

    for (int lesson = 1; lesson <= 9; ++lesson) {
      SCOPED_TRACE("lesson " + std::to_string(lesson));
      clickAt(centreOf(*menu().buttons[static_cast<std::size_t>(lesson - 1)]));
      EXPECT_EQ(shown(), root->SceneList()[static_cast<std::size_t>(lesson)]);
      settleScene();
      if (lesson >= 6 && lesson <= 8) {
        DisplayObject* hint = control(*shown(), "hint6");
        EXPECT_NE(hint, nullptr);
        if (hint) {
          pointer(platform::PointerAction::Down, centreOf(*hint));
          p.scheduler.runUntilIdle();
          pointer(platform::PointerAction::Up, centreOf(*hint));
        }
      }
      DisplayObject* home = control(*shown(), "HomeMenu_Btn");
      EXPECT_NE(home, nullptr);
      if (home) clickAt(centreOf(*home));
      EXPECT_EQ(shown(), root->SceneList()[AppRoot::MainMenu]);
      settleScene();
    }
    p.scheduler.advance(EmailAddressCollector::TimerSeconds);
    return log;
  }
};

TEST_P(BrokenInstallTest, StartsLogsOneLineForWhatIsWrongAndWorksInEveryOtherWay) {
  const BrokenInstall& broken = GetParam();
  broken.breakIt(p);
  std::vector<std::string> added;  // besides the build's own note
  for (const auto& line : startAndWalk())
    if (!isBuildNote(line)) added.push_back(line);
  if (broken.line.empty()) {
    EXPECT_TRUE(added.empty()) << ::testing::PrintToString(added);
  } else {
    ASSERT_EQ(added.size(), 1u) << ::testing::PrintToString(added);
    for (const auto& text : broken.line) EXPECT_NE(added[0].find(text), std::string::npos) << added[0];
  }
  EXPECT_EQ(p.storage.files[EmailAddressCollector::CounterFile], broken.counter);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenInstallTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<BrokenInstall>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace lumeno::testing
