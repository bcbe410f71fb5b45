#pragma once
// The sign-up form on the test backends: a stage with a root that holds a
// stand-in scene and the form on top, as the app root arranges them, and
// helpers that click and type as the learner would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Globals.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/testing/TestPlatform.h"
#include "signup/EmailAddressCollector.h"

namespace lumeno::testing {

struct RigOptions {
  std::optional<std::string> counterFile = "4";  // nullopt: no file
  bool counterUnreadable = false;                 // the file is there but cannot be read
  std::string system = "AND";
  std::string host = "news.example.org";
  int width = 800, height = 480;
  bool addToStage = true;
};

class SignupRig {
 public:
  explicit SignupRig(const RigOptions& options = {}) {
    platform::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    platform.window.widthValue = options.width;
    platform.window.heightValue = options.height;
    if (options.counterFile) platform.storage.files[EmailAddressCollector::CounterFile] = *options.counterFile;
    if (options.counterUnreadable) platform.storage.unreadable.insert(EmailAddressCollector::CounterFile);
    globals.system = options.system;
    scene->setName("scene");
    scene->fillRect(0, 0, 800, 480, 0x203040);
    root->addChild(scene);
    stage.addChild(root);
    form = std::make_shared<EmailAddressCollector>(globals, "Lumeno Hebrew", options.host);
    if (options.addToStage) root->addChild(form);
  }
  ~SignupRig() { platform::setLogSink({}); }
  SignupRig(const SignupRig&) = delete;
  SignupRig& operator=(const SignupRig&) = delete;

  // Runs the run's clock on to the five-minute mark.
  void fiveMinutes() { platform.scheduler.advance(EmailAddressCollector::TimerSeconds); }

  const EmailAddressCollector::Parts& parts() const { return form->parts(); }

  std::optional<std::string> counterFile() const {
    auto it = platform.storage.files.find(EmailAddressCollector::CounterFile);
    if (it == platform.storage.files.end()) return std::nullopt;
    return it->second;
  }

  void clickAt(double x, double y) {
    stage.onPointer({lumeno::platform::PointerAction::Down, x, y});
    stage.onPointer({lumeno::platform::PointerAction::Up, x, y});
  }
  // Clicks at a point of `object` given in its own coordinates.
  void clickLocal(const DisplayObject& object, double x, double y) {
    const Point p = object.localToGlobal(Point{x, y});
    clickAt(p.x, p.y);
  }
  // Clicks the middle of the object's bounds on the window.
  void click(const DisplayObject& object) {
    const Rect r = object.boundsIn(nullptr);
    clickAt(r.x + r.width / 2, r.y + r.height / 2);
  }
  // Clicks into a field and types, as the window delivers text input.
  void type(const DisplayObject& field, const std::string& text) {
    click(field);
    stage.onTextInput(text);
  }
  void key(lumeno::platform::Key k) {
    lumeno::platform::KeyEvent e;
    e.key = k;
    stage.onKey(e);
  }
  void resize(int width, int height) {
    platform.window.widthValue = width;
    platform.window.heightValue = height;
    stage.onResize(width, height);
  }
  // Clicks row `row` (0 = the top row shown) of the open country list.
  void clickListRow(int row) {
    clickLocal(*parts().dropDownList, 30, 1 + ScrollList::RowHeight * row + ScrollList::RowHeight / 2);
  }
  bool listOpen() const { return parts().dropDownList->parent() == parts().countryListHolder.get(); }

  // Fills the two required fields.
  void fillRequired(const std::string& name = "Dana Levi", const std::string& email = "dana@example.org") {
    type(*parts().nameField, name);
    type(*parts().emailField, email);
  }

  lumeno::platform::testing::TestPlatform platform;
  Globals globals{platform.services};
  Stage stage{platform.window, platform.renderer2D};
  std::shared_ptr<Container> root = std::make_shared<Container>();
  std::shared_ptr<Shape> scene = std::make_shared<Shape>();
  std::shared_ptr<EmailAddressCollector> form;
  std::vector<std::string> log;
};

}  // namespace lumeno::testing
