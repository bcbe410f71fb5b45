// The app root: what it builds at start-up, what it shows after each
// navigation, and the strict order of the word-picture preload.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "content/AssetPaths.h"
#include "content/Globals.h"
#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/testing/TestPlatform.h"
#include "shell/AppRoot.h"

using namespace lumeno;
using platform::testing::TestPlatform;

namespace {

// A scene that remembers how it was made and how often it was shown.
class RecordingScene : public Container {
 public:
  explicit RecordingScene(std::string what) : what(std::move(what)) {
    setName(this->what);
    addListener(EventType::AddedToStage, [this](Event&) { ++shown; });
  }
  std::string what;
  int shown = 0;
  Globals* globals = nullptr;
  std::string dialect;  // as the scene found it when it was made
  std::vector<std::string> names;
  BlockList blocks;
  int number = -1;
  std::shared_ptr<WordPictureList> pictures;
  std::string title;
};

struct Recorder {
  std::vector<std::shared_ptr<RecordingScene>> made;
  int endings = 0;
  Container* endingMenu = nullptr;

  std::shared_ptr<RecordingScene> make(const std::string& what, Globals& g) {
    auto s = std::make_shared<RecordingScene>(what);
    s->globals = &g;
    s->dialect = g.dialect;
    made.push_back(s);
    return s;
  }

  SceneFactories factories() {
    SceneFactories f;
    f.mainMenu = [this](Globals& g) { return make("menu", g); };
    f.playEnding = [this](Container& menu) {
      ++endings;
      endingMenu = &menu;
    };
    auto named = [this](const char* what) {
      return [this, what](Globals& g, const std::vector<std::string>& names) {
        auto s = make(what, g);
        s->names = names;
        return std::static_pointer_cast<Container>(s);
      };
    };
    f.lesson1 = named("lesson1");
    f.lesson2 = named("lesson2");
    f.lesson3 = named("lesson3");
    f.lesson4 = named("lesson4");
    f.splash = named("splash");
    f.lesson5 = [this](Globals& g, BlockList blocks) {
      auto s = make("lesson5", g);
      s->blocks = std::move(blocks);
      return s;
    };
    f.lesson6 = [this](Globals& g, BlockList blocks, const std::vector<std::string>& words, int number) {
      auto s = make("lesson6", g);
      s->blocks = std::move(blocks);
      s->names = words;
      s->number = number;
      return s;
    };
    f.lesson9 = [this](Globals& g, std::shared_ptr<WordPictureList> pictures,
                       const std::vector<std::string>& merged) {
      auto s = make("lesson9", g);
      s->pictures = std::move(pictures);
      s->names = merged;
      return s;
    };
    f.readingRoom = [this](Globals& g) { return make("reading", g); };
    f.newsletterForm = [this](Globals& g, const std::string& title) {
      auto s = make("form", g);
      s->title = title;
      return s;
    };
    return f;
  }
};

struct AppRootTest : ::testing::Test {
  TestPlatform platform;
  Recorder recorder;
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(platform.window, platform.renderer2D);
  std::shared_ptr<AppRoot> root;

  // Every word picture the root will ask for, as distinct little files.
  void installAllPictures() {
    for (const auto& path : wordPictureLoadList(LessonContent::builtIn().MergedArrays))
      platform.files.add(path, "PNG:" + path);
  }

  void start() {
    root = std::make_shared<AppRoot>(platform.services, recorder.factories());
    stage->addChild(root);
  }

  std::vector<std::string> rootChildren() const {
    std::vector<std::string> out;
    for (const auto& c : root->children()) out.push_back(c->name());
    return out;
  }

  // Runs the whole preload and returns what it logged.
  std::vector<std::string> preloadLogging() {
    std::vector<std::string> log;
    platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
    platform.scheduler.runUntilIdle();
    platform::setLogSink(nullptr);
    return log;
  }

  RecordingScene& scene(int n) { return static_cast<RecordingScene&>(*root->SceneList().at(static_cast<std::size_t>(n))); }
};

TEST_F(AppRootTest, StartUpBuildsEverySceneOnceShowsTheSplashUnderTheForm) {
  installAllPictures();
  start();
  ASSERT_NE(root->globals(), nullptr);
  const Globals& g = *root->globals();
  // The build's own settings (desktop builds are "PC" unless set otherwise).
  EXPECT_EQ(g.system, build::PlatformTag);
  EXPECT_EQ(g.dialect, build::Dialect);
  EXPECT_FALSE(g.startGame);

  // Scenes 0 .. 10 in index order, the reading room (12), then the form;
  // each made exactly once. Entry 11, the menu playing its ending, is the
  // menu itself.
  std::vector<std::string> made;
  for (auto& s : recorder.made) made.push_back(s->what);
  EXPECT_EQ(made, (std::vector<std::string>{"menu", "lesson1", "lesson2", "lesson3", "lesson4", "lesson5", "lesson6",
                                            "lesson6", "lesson6", "lesson9", "splash", "reading", "form"}));
  ASSERT_EQ(root->SceneList().size(), 13u);
  EXPECT_EQ(root->SceneList()[AppRoot::MenuEnding], root->SceneList()[AppRoot::MainMenu]);
  for (auto& s : recorder.made) EXPECT_EQ(s->globals, root->globals()) << s->what;

  EXPECT_EQ(rootChildren(), (std::vector<std::string>{"splash", "form"}));
  EXPECT_EQ(scene(10).shown, 1);
  EXPECT_EQ(recorder.made.back()->title, "Lumeno Hebrew");
}

// A reading chosen in an earlier run is the dialect of this one, from the
// first scene made; a file that holds no choice leaves the build's dialect.
TEST_F(AppRootTest, StartUpTakesTheReadingKeptFromAnEarlierRun) {
  struct Case {
    std::optional<std::string> file;
    const char* dialect;
  };
  for (const Case& c : {Case{"A", "A"}, Case{"S", "S"}, Case{"ashkenazi", "S"}, Case{std::nullopt, "S"}}) {
    SCOPED_TRACE(c.file.value_or("no file"));
    TestPlatform run;
    if (c.file) run.storage.files["dialect.ini"] = *c.file;
    Recorder made;
    auto stage = std::make_shared<Stage>(run.window, run.renderer2D);
    auto root = std::make_shared<AppRoot>(run.services, made.factories());
    stage->addChild(root);
    ASSERT_NE(root->globals(), nullptr);
    EXPECT_EQ(root->globals()->dialect, c.dialect);
    ASSERT_FALSE(made.made.empty());
    EXPECT_EQ(made.made.front()->dialect, c.dialect) << "the menu is made with it";
    stage->removeChild(root.get());
  }
}

// The record of an earlier run is what every scene reports to.
TEST_F(AppRootTest, StartUpReadsTheLearnersRecordForEveryScene) {
  TestPlatform run;
  ProgressRecord earlier;
  earlier.lesson(3)->opened = 2;
  run.storage.files["progress.txt"] = earlier.format();
  Recorder made;
  auto stage = std::make_shared<Stage>(run.window, run.renderer2D);
  auto root = std::make_shared<AppRoot>(run.services, made.factories());
  stage->addChild(root);
  ASSERT_NE(root->globals(), nullptr);
  ASSERT_EQ(root->globals()->learners, root->learners());
  EXPECT_EQ(root->learners()->record().lesson(3)->opened, 2);
  made.made.front()->globals->progress().lessonOpened(3);
  EXPECT_NE(run.storage.files.at("progress.txt").find("lesson 3 0 3 0 "), std::string::npos);
  stage->removeChild(root.get());
}

TEST_F(AppRootTest, ScenesGetTheirRegistryArguments) {
  installAllPictures();
  start();
  EXPECT_EQ(scene(1).names.size(), 31u);
  EXPECT_EQ(scene(2).names.size(), 31u);
  EXPECT_EQ(scene(3).names.size(), 14u);
  EXPECT_EQ(scene(4).names.size(), 14u);
  EXPECT_EQ(scene(10).names.size(), 31u);
  EXPECT_EQ(scene(1).names.front(), "Alef");
  EXPECT_EQ(scene(3).names.front(), "Chataf_kamaz");

  // Lessons 5 to 8 each get a list of their own.
  for (int n : {5, 6, 7, 8}) {
    ASSERT_EQ(scene(n).blocks.size(), 46u) << n;
    EXPECT_FALSE(scene(n).blocks[31].has_value()) << n;
    EXPECT_EQ(scene(n).blocks[30], "Taf") << n;
    EXPECT_EQ(scene(n).blocks[32], "Chataf_kamaz") << n;
  }
  scene(5).blocks[0] = "changed";
  EXPECT_EQ(scene(6).blocks[0], "Alef");

  EXPECT_EQ(scene(6).number, 6);
  EXPECT_EQ(scene(7).number, 7);
  EXPECT_EQ(scene(8).number, 8);
  EXPECT_EQ(scene(6).names.size(), 12u);
  EXPECT_EQ(scene(7).names.size(), 19u);
  EXPECT_EQ(scene(8).names.size(), 64u);

  // Lesson 9 holds the very list the preload fills, empty at construction.
  EXPECT_EQ(scene(9).pictures, root->WordsArray());
  EXPECT_EQ(scene(9).names.size(), 95u);
}

TEST_F(AppRootTest, NavigationShowsExactlyOneSceneBelowTheForm) {
  installAllPictures();
  start();
  const std::vector<std::string> expected = {"menu",    "lesson1", "lesson2", "lesson3", "lesson4",
                                             "lesson5", "lesson6", "lesson6", "lesson6", "lesson9",
                                             "splash",  "menu",    "reading"};
  int left = AppRoot::Splash;
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 3, 12, 0}) {
    root->globals()->NavigateScenes(n);
    // The scene left is known when the next one shows (the menu's focus).
    EXPECT_EQ(root->globals()->sceneLeft, left) << n;
    left = n;
    ASSERT_EQ(root->numChildren(), 2) << n;
    EXPECT_EQ(root->childAt(0), root->SceneList()[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(root->childAt(0)->name(), expected[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(root->childAt(1), root->collector()) << n;
  }
  EXPECT_EQ(recorder.endings, 0);
}

// 300 ms at 60 frames a second: a press right after a scene change (the
// second press of a double click) is dropped, so it cannot reach the control
// the new scene shows in the same place.
TEST_F(AppRootTest, PressesRightAfterASceneChangeAreDropped) {
  installAllPictures();
  start();
  int presses = 0;
  stage->addListener(EventType::Press, [&](Event&) { ++presses; });
  const auto pressOnce = [&] {
    stage->onPointer({platform::PointerAction::Down, 10, 10});
    stage->onPointer({platform::PointerAction::Up, 10, 10});
  };
  pressOnce();
  EXPECT_EQ(presses, 1) << "the splash on display at start holds nothing back";
  for (int n : {0, 3, 11}) {
    presses = 0;
    root->NavigateScenes(n);
    pressOnce();
    // Held for 0.3 s of the clock, however many frames it draws meanwhile.
    for (int f = 0; f < 60; ++f) platform::runFrame(*stage);
    platform.scheduler.advance(0.29);
    pressOnce();
    EXPECT_EQ(presses, 0) << n;
    platform.scheduler.advance(0.02);
    pressOnce();
    EXPECT_EQ(presses, 1) << n;
  }
}

TEST_F(AppRootTest, ShowingASceneAgainStartsItAgainOnTheSameObject) {
  installAllPictures();
  start();
  auto lesson3 = root->SceneList()[3];
  root->NavigateScenes(0);
  root->NavigateScenes(3);
  root->NavigateScenes(0);
  root->NavigateScenes(3);
  EXPECT_EQ(root->SceneList()[3], lesson3);
  EXPECT_EQ(scene(3).shown, 2);
  EXPECT_EQ(scene(0).shown, 2);
  EXPECT_EQ(lesson3->stage(), stage.get());
}

TEST_F(AppRootTest, SceneElevenShowsTheMenuAndStartsItsEnding) {
  installAllPictures();
  start();
  root->NavigateScenes(9);
  root->NavigateScenes(11);
  EXPECT_EQ(rootChildren(), (std::vector<std::string>{"menu", "form"}));
  EXPECT_EQ(recorder.endings, 1);
  EXPECT_EQ(recorder.endingMenu, root->SceneList()[0].get());
  EXPECT_EQ(scene(0).shown, 1);
  // After the ending the menu leads on as usual.
  root->NavigateScenes(2);
  EXPECT_EQ(rootChildren(), (std::vector<std::string>{"lesson2", "form"}));
}

TEST_F(AppRootTest, UnknownSceneNumbersChangeNothing) {
  installAllPictures();
  start();
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  root->NavigateScenes(13);
  root->NavigateScenes(-1);
  platform::setLogSink(nullptr);
  EXPECT_EQ(rootChildren(), (std::vector<std::string>{"splash", "form"}));
  EXPECT_EQ(log.size(), 2u);
}

// A set of factories without the reading room (it is optional): scene 12 is
// refused like an unknown one.
TEST_F(AppRootTest, WithoutAReadingRoomSceneTwelveIsRefused) {
  installAllPictures();
  SceneFactories factories = recorder.factories();
  factories.readingRoom = nullptr;
  root = std::make_shared<AppRoot>(platform.services, factories);
  stage->addChild(root);
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  root->NavigateScenes(12);
  platform::setLogSink(nullptr);
  EXPECT_EQ(rootChildren(), (std::vector<std::string>{"splash", "form"}));
  EXPECT_EQ(log, std::vector<std::string>{"NavigateScenes: no scene 12"});
}

TEST_F(AppRootTest, PreloadReadsOnePictureAtATimeInPathOrder) {
  installAllPictures();
  start();
  const auto& paths = root->TextureArray();
  ASSERT_EQ(paths.size(), 190u);
  EXPECT_EQ(paths[0], "maps/" + splitEntry(root->content().MergedArrays[0]).gloss + ".png");
  EXPECT_EQ(paths[1], "maps/" + splitEntry(root->content().MergedArrays[0]).gloss + "2.png");

  // The first file is read at start-up; each later one only after the one
  // before has been decoded.
  EXPECT_EQ(platform.files.reads.size(), 1u);
  for (std::size_t turn = 1; turn < 190; ++turn) {
    EXPECT_EQ(platform.images.inFlight, 1) << turn;
    EXPECT_FALSE(root->globals()->startGame) << turn;
    platform.scheduler.runTurn();
    ASSERT_EQ(platform.files.reads.size(), turn + 1) << turn;
    EXPECT_EQ(root->WordsArray()->size(), turn);
  }
  platform.scheduler.runTurn();
  EXPECT_TRUE(root->globals()->startGame);
  EXPECT_EQ(platform.files.reads, paths);
  EXPECT_EQ(root->WordsArray()->size(), 190u);
  EXPECT_EQ(root->mapCounter(), 190);
  EXPECT_EQ(platform.scheduler.runUntilIdle(), 0);
}

TEST_F(AppRootTest, EachPicturePositionHoldsItsOwnFileEvenAroundMissingAndBrokenOnes) {
  installAllPictures();
  const auto merged = LessonContent::builtIn().MergedArrays;
  const auto paths = wordPictureLoadList(merged);
  platform.files.files.erase(paths[41]);  // a missing file in the middle
  platform.files.add(paths[100], "BAD bytes that do not decode");
  start();
  const std::vector<std::string> log = preloadLogging();

  ASSERT_TRUE(root->globals()->startGame);
  const auto& pictures = *root->WordsArray();
  ASSERT_EQ(pictures.size(), 190u);

  // Which file each decoded picture came from.
  std::map<const platform::Picture*, std::string> source;
  for (const auto& r : platform.images.requests)
    if (r.picture) source[r.picture.get()] = std::string(r.bytes.begin(), r.bytes.end()).substr(4);
  for (std::size_t i = 0; i < 190; ++i) {
    if (i == 41 || i == 100) {
      EXPECT_EQ(source.count(pictures[i].get()), 0u) << i;
      EXPECT_GT(pictures[i]->width(), 0) << i;
      continue;
    }
    EXPECT_EQ(source[pictures[i].get()], paths[i]) << i;
  }
  // The log names each bad file once.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find(paths[41]), std::string::npos);
  EXPECT_NE(log[1].find(paths[100]), std::string::npos);
}

// An install without its maps/ folder says so in one line, not 190.
TEST_F(AppRootTest, AMissingPictureFolderIsOneLineInTheLog) {
  start();
  const std::vector<std::string> log = preloadLogging();
  EXPECT_TRUE(root->globals()->startGame);
  EXPECT_EQ(root->WordsArray()->size(), 190u);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("the folder maps/ is missing"), std::string::npos) << log[0];
}

TEST_F(AppRootTest, TheRepeatedEntryIsLoadedForBothOfItsPositions) {
  installAllPictures();
  start();
  platform.scheduler.runUntilIdle();
  const auto& merged = root->content().MergedArrays;
  ASSERT_EQ(merged[16], merged[30]);
  const auto& reads = platform.files.reads;
  EXPECT_EQ(reads[32], reads[60]);
  EXPECT_EQ(reads[33], reads[61]);
  EXPECT_NE(root->WordsArray()->at(32), root->WordsArray()->at(60));
}

TEST_F(AppRootTest, StartGameIsSetOnceAndNeverClearedAgain) {
  installAllPictures();
  start();
  int changes = 0;
  bool last = root->globals()->startGame;
  for (int i = 0; i < 400; ++i) {
    platform.scheduler.runTurn();
    if (root->globals()->startGame != last) ++changes;
    last = root->globals()->startGame;
  }
  EXPECT_TRUE(last);
  EXPECT_EQ(changes, 1);
  // A stray late decode does not grow the list past its 190 positions.
  root->onLoaderBMP(AppRoot::standInPicture());
  EXPECT_EQ(root->WordsArray()->size(), 190u);
}

}  // namespace
