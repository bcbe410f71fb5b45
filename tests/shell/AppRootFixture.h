#pragma once
// The app's real root with its real scenes and form on the test backends
// (SceneFixture), every word picture installed. A test changes the install
// or the factories as it needs, then calls start().

#include <memory>
#include <utility>

#include "content/AssetPaths.h"
#include "shell/AppRoot.h"
#include "shell/SceneFactories.h"
#include "shell/SceneFixture.h"
#include "shell/SceneMainMenu.h"

namespace lumeno::testing {

class AppRootFixture : public SceneFixture {
 protected:
  std::shared_ptr<AppRoot> root;

  void SetUp() override {
    SceneFixture::SetUp();
    for (const auto& path : wordPictureLoadList(LessonContent::builtIn().MergedArrays))
      p.files.add(path, "PNG:" + path);
  }
  void TearDown() override {
    stage.removeChildren();
    root.reset();
    SceneFixture::TearDown();
  }

  // Puts the root on the stage, which starts the app.
  void start(SceneFactories factories = defaultSceneFactories()) {
    root = std::make_shared<AppRoot>(services, std::move(factories));
    stage.addChild(root);
  }

  std::shared_ptr<DisplayObject> shown() const { return root->childAt(0); }
  SceneMainMenu& menu() const { return static_cast<SceneMainMenu&>(*root->SceneList()[AppRoot::MainMenu]); }
};

}  // namespace lumeno::testing
