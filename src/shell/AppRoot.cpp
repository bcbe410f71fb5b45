#include "shell/AppRoot.h"

#include <utility>

#include "BuildSettings.h"
#include "content/AssetPaths.h"
#include "content/ReadingChoice.h"
#include "display/Stage.h"
#include "platform/Files.h"
#include "platform/ImageDecoder.h"
#include "platform/InstallPicture.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"

namespace lumeno {

AppRoot::AppRoot(platform::Services& services, SceneFactories factories)
    : services_(services), factories_(std::move(factories)), alive_(std::make_shared<AppRoot*>(this)) {
  setName("AppRoot");
  // The app starts when its root is first shown.
  addListener(EventType::AddedToStage, [this](Event&) { StartApp(); });
}

AppRoot::~AppRoot() {
  *alive_ = nullptr;
  if (holdTimer_) services_.scheduler.cancelTimer(holdTimer_);
  // The scenes and the form keep references to the settings record, so they
  // go first (the container's children would otherwise outlive globals_).
  removeChildren();
  collector_.reset();
  sceneList_.clear();
}

void AppRoot::StartApp() {
  if (started_) return;
  started_ = true;

  // The learners and the record of the one learning now.
  learners_ = std::make_unique<Learners>(services_.storage, services_.system);
  learners_->load();

  // The settings record, with the platform tag of this build, and its
  // dialect unless the learner chose another reading in an earlier run.
  globals_ = std::make_unique<Globals>(services_);
  globals_->learners = learners_.get();
  globals_->system = build::PlatformTag;
  globals_->dialect = ReadingChoice(services_.storage).startDialect(build::Dialect);

  // The letter and vowel tables, the three word lists and their merge.
  content_ = LessonContent::builtIn();
  wordsArray_ = std::make_shared<WordPictureList>();

  // Navigation; the pictures are not loaded yet.
  globals_->NavigateScenes = [this](int n) { NavigateScenes(n); };
  globals_->startGame = false;

  // Every scene, once, in index order; constructors only prepare state.
  Globals& g = *globals_;
  const auto& letters = content_.Alef_Bet_Letters;
  const auto& vowels = content_.NikudList;
  sceneList_.clear();
  sceneList_.push_back(factories_.mainMenu(g));
  sceneList_.push_back(factories_.lesson1(g, letters));
  sceneList_.push_back(factories_.lesson2(g, letters));
  sceneList_.push_back(factories_.lesson3(g, vowels));
  sceneList_.push_back(factories_.lesson4(g, vowels));
  sceneList_.push_back(factories_.lesson5(g, content_.combinedBlockList()));
  sceneList_.push_back(factories_.lesson6(g, content_.combinedBlockList(), content_.sound2Letter, 6));
  sceneList_.push_back(factories_.lesson6(g, content_.combinedBlockList(), content_.sound3Letter, 7));
  sceneList_.push_back(factories_.lesson6(g, content_.combinedBlockList(), content_.sound45Letter, 8));
  sceneList_.push_back(factories_.lesson9(g, wordsArray_, content_.MergedArrays));
  sceneList_.push_back(factories_.splash(g, letters));
  sceneList_.push_back(sceneList_[MainMenu]);  // 11: the menu, playing its ending
  sceneList_.push_back(factories_.readingRoom ? factories_.readingRoom(g) : nullptr);

  // The splash is the first child; adding it starts it.
  addChildAt(sceneList_[Splash], 0);

  // The word pictures to load: block then script letters of each entry.
  textureArray_ = wordPictureLoadList(content_.MergedArrays);

  // The preload, strictly one picture at a time.
  mapCounter_ = 0;
  if (textureArray_.empty())
    globals_->startGame = true;
  else
    getBMP(textureArray_[0]);

  // The newsletter form, above every scene.
  collector_ = factories_.newsletterForm(g, build::ProductTitle);
  addChild(collector_);
}

void AppRoot::showScene(const std::shared_ptr<Container>& scene) {
  // The bottom child is the scene on display; the form above it stays.
  if (numChildren() > 0 && childAt(0) != collector_) removeChildAt(0);
  addChildAt(scene, 0);
  if (Stage* s = stage()) {
    // Only the second press of a double click is held off (where the click
    // that changed the scene was): a press elsewhere reaches the new scene
    // as soon as it can take it.
    s->holdPressesAround(s->pointer());
    if (holdTimer_) services_.scheduler.cancelTimer(holdTimer_);
    holdTimer_ = services_.scheduler.startTimer(SceneChangeHoldSeconds, [this] {
      holdTimer_ = 0;
      if (Stage* held = stage()) held->setPressesHeld(false);
    });
  }
}

void AppRoot::NavigateScenes(int n) {
  if (!started_ || n < 0 || n >= SceneCount || !sceneList_[static_cast<std::size_t>(n)]) {
    platform::debugLog("NavigateScenes: no scene " + std::to_string(n));
    return;
  }
  globals_->sceneLeft = sceneShown_;
  sceneShown_ = n;
  if (n == MenuEnding) {
    showScene(sceneList_[MainMenu]);
    if (factories_.playEnding) factories_.playEnding(*sceneList_[MainMenu]);
    return;
  }
  showScene(sceneList_[static_cast<std::size_t>(n)]);
}

void AppRoot::getBMP(const std::string& path) {
  std::weak_ptr<AppRoot*> alive = alive_;
  const bool started = platform::decodeInstallPicture(
      services_.files, services_.images, path,
      [alive](std::shared_ptr<platform::Picture> picture) {
        if (auto root = alive.lock(); root && *root) (*root)->onLoaderBMP(std::move(picture));
      },
      [alive, path](const std::string& error) {
        if (auto root = alive.lock(); root && *root) (*root)->failedPicture(path, error);
      });
  if (!started) {
    // Reported on a later turn, as a decode would be.
    services_.scheduler.post([alive, path] {
      if (auto root = alive.lock(); root && *root) (*root)->failedPicture(path, "missing or unreadable");
    });
  }
}

void AppRoot::failedPicture(const std::string& path, const std::string& why) {
  globals_->failedPictures.report(path, why, services_.files);
  onLoaderBMP(standInPicture());
}

void AppRoot::onLoaderBMP(std::shared_ptr<platform::Picture> picture) {
  // The chain ends at the last path; startGame is set exactly once.
  if (mapCounter_ >= static_cast<int>(textureArray_.size())) return;
  wordsArray_->push_back(std::move(picture));
  ++mapCounter_;
  if (mapCounter_ < static_cast<int>(textureArray_.size())) {
    getBMP(textureArray_[static_cast<std::size_t>(mapCounter_)]);
  } else {
    globals_->startGame = true;
  }
}

std::shared_ptr<platform::Picture> AppRoot::standInPicture() {
  // Light all over, so the word hint (which clears light pixels) shows nothing.
  auto picture = std::make_shared<platform::Picture>(16, 16);
  for (int y = 0; y < picture->height(); ++y)
    for (int x = 0; x < picture->width(); ++x) picture->setPixel32(x, y, 0xFFF4F4F4);
  return picture;
}

}  // namespace lumeno
