// The keyboard on the stage: which controls Tab reaches and in what order,
// what Enter and Space press, where a key goes and where it stops, Ctrl+Q,
// and the focus ring that shows it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/InputField.h"
#include "display/Stage.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

using platform::Key;

class KeyboardTest : public StageFixture {
 protected:
  // A button: a tab stop of 40 x 20 that records what reaches it.
  std::shared_ptr<Shape> button(const std::string& name, double x, double y, Container* into = nullptr) {
    auto b = box(name, x, y, 40, 20);
    b->setTabStop(true);
    for (EventType type : {EventType::Press, EventType::Release, EventType::Click, EventType::DoubleClick})
      b->addListener(type, [this, name, type](Event& e) {
        heard.push_back(name + " " + typeName(type));
        byKeys.push_back(e.byKeys);
      });
    if (into)
      into->addChild(b);
    else
      stage.addChild(b);
    return b;
  }
  // A one-line field of 200 x 28 at the container's origin.
  std::shared_ptr<InputField> inputField(Container& into) {
    auto field = std::make_shared<InputField>(text);
    field->setName("name");
    field->setWidth(200);
    field->setHeight(28);
    into.addChild(field);
    return field;
  }
  static std::string typeName(EventType type) {
    switch (type) {
      case EventType::Press: return "press";
      case EventType::Release: return "release";
      case EventType::Click: return "click";
      case EventType::DoubleClick: return "double";
      default: return "?";
    }
  }
  void down(Key k, bool shift = false, bool repeat = false) {
    platform::KeyEvent e;
    e.key = k;
    e.shift = shift;
    e.repeat = repeat;
    stage.onKey(e);
  }
  void up(Key k) {
    platform::KeyEvent e;
    e.key = k;
    e.down = false;
    stage.onKey(e);
  }
  void tap(Key k, bool shift = false) {
    down(k, shift);
    up(k);
  }
  std::string focused() const { return nameOf(stage.keyFocus(), stage); }
  // The names the focus visits in `n` presses of Tab (Shift+Tab).
  std::vector<std::string> walk(int n, bool backwards = false) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      tap(Key::Tab, backwards);
      seen.push_back(focused());
    }
    return seen;
  }
  // The rectangles of one colour drawn in the last frame.
  std::vector<platform::testing::FakeRenderer2D::Call> rectsOf(std::uint32_t rgb) const {
    std::vector<platform::testing::FakeRenderer2D::Call> out;
    for (const auto& c : renderer.calls)
      if (c.kind == platform::testing::FakeRenderer2D::Call::Kind::Rect && c.rgb == rgb) out.push_back(c);
    return out;
  }

  std::vector<std::string> heard;
  std::vector<bool> byKeys;  // for each event heard: made by keys
};

// Tab takes the focus through the tab stops that the pointer could press, in
// the tree's order (a container's own tab order first), round the end; and
// Shift+Tab back. Each case is one reason a stop is left out.
TEST_F(KeyboardTest, TabVisitsTheReachableTabStopsInTreeOrderRoundTheEnd) {
  button("a", 10, 10);
  auto row = group("row", 0, 100);
  stage.addChild(row);
  auto b = button("b", 10, 10, row.get());
  auto c = button("c", 60, 10, row.get());
  row->setTabOrder({c});  // c, then the rest of the row (b)
  button("hidden", 100, 10)->setVisible(false);
  button("no pointer", 150, 10)->setMouseEnabled(false);
  button("vanished", 200, 10)->setScale(0);
  button("outside", 900, 10);
  auto covered = button("covered", 300, 10);
  stage.addChild(box("cover", 290, 0, 70, 40));  // a picture over it takes the pointer there
  auto plain = box("not a stop", 400, 10, 40, 20);
  stage.addChild(plain);

  EXPECT_EQ(walk(4), (std::vector<std::string>{"a", "c", "b", "a"}));
  EXPECT_EQ(walk(3, true), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_FALSE(stage.reachable(*covered));
  EXPECT_TRUE(stage.reachable(*c));
}

// The focused control that stops being reachable loses the focus; Tab then
// starts again from the first.
TEST_F(KeyboardTest, AFocusThatHidesIsNoFocusAndTabStartsAgain) {
  auto a = button("a", 10, 10);
  auto b = button("b", 60, 10);
  walk(2);
  ASSERT_EQ(focused(), "b");
  b->setVisible(false);
  EXPECT_EQ(stage.keyFocus(), nullptr);
  EXPECT_EQ(walk(1), (std::vector<std::string>{"a"}));
}

// Enter and Space press the focused control as the pointer would: the press
// when the key goes down, the release and the click when it comes up (so a
// control that acts while held, a hint, shows while the key is held). A key
// the system repeats presses nothing more; another key coming up lets go of
// nothing; without a focus nothing is pressed.
TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedControlLikeThePointer) {
  button("a", 10, 10);
  tap(Key::Enter);
  EXPECT_TRUE(heard.empty()) << "no focus, no press";

  walk(1);
  down(Key::Enter);
  EXPECT_EQ(heard, (std::vector<std::string>{"a press"}));
  down(Key::Enter, false, true);
  up(Key::Space);
  EXPECT_EQ(heard, (std::vector<std::string>{"a press"}));
  up(Key::Enter);
  EXPECT_EQ(heard, (std::vector<std::string>{"a press", "a release", "a click"}));
  EXPECT_EQ(byKeys, (std::vector<bool>{true, true, true})) << "a listener can tell keys from the pointer";
  heard.clear();
  byKeys.clear();
  frames(40);
  clickAt(20, 15);
  EXPECT_EQ(byKeys, (std::vector<bool>{false, false, false}));
  walk(1);

  heard.clear();
  frames(40);  // not a double click
  tap(Key::Space);
  EXPECT_EQ(heard, (std::vector<std::string>{"a press", "a release", "a click"}));
}

// Two quick presses by key are a double click where the control has double
// clicks, as two quick clicks of the pointer are.
TEST_F(KeyboardTest, TwoQuickKeyPressesAreADoubleClickWhereEnabled) {
  button("erase", 10, 10)->setDoubleClickEnabled(true);
  walk(1);
  tap(Key::Enter);
  tap(Key::Enter);
  EXPECT_EQ(heard.back(), "erase double");
}

// The window losing the focus while a key holds a control down lets go of
// it without a click.
TEST_F(KeyboardTest, LosingTheWindowLetsGoOfAHeldControlWithoutAClick) {
  button("hint", 10, 10);
  walk(1);
  down(Key::Space);
  stage.onDeactivate();
  up(Key::Space);
  EXPECT_EQ(heard, (std::vector<std::string>{"hint press", "hint release"}));
}

// A key goes to the focus and bubbles up to the stage; a listener that
// consumes it stops it; Enter that reaches the focused control unused
// presses it and goes no further; without a focus the stage has it.
TEST_F(KeyboardTest, AKeyBubblesFromTheFocusAndStopsWhereItIsUsed) {
  auto outer = group("outer", 0, 0);
  stage.addChild(outer);
  auto a = button("a", 10, 10, outer.get());
  std::vector<std::string> path;
  bool consumeInOuter = false;
  for (DisplayObject* o : {static_cast<DisplayObject*>(a.get()), static_cast<DisplayObject*>(outer.get()),
                           static_cast<DisplayObject*>(&stage)})
    o->addListener(EventType::KeyDown, [&path, &consumeInOuter, o, this](Event& e) {
      path.push_back(nameOf(o, stage));
      if (o->name() == "outer" && consumeInOuter) e.consume();
    });

  tap(Key::Left);
  EXPECT_EQ(path, (std::vector<std::string>{"stage"}));
  walk(1);
  path.clear();
  tap(Key::Left);
  EXPECT_EQ(path, (std::vector<std::string>{"a", "outer", "stage"}));
  path.clear();
  tap(Key::Enter);
  EXPECT_EQ(path, (std::vector<std::string>{"a"})) << "the press is the focus's: its ancestors never see it";
  path.clear();
  consumeInOuter = true;
  tap(Key::Left);
  EXPECT_EQ(path, (std::vector<std::string>{"a", "outer"}));
}

// A modal object that shows keeps the keyboard: Tab goes round its own stops,
// a key goes to it (or its focus) and never past it, and what lies beneath
// it cannot be reached. Once it hides, all is as before.
TEST_F(KeyboardTest, AModalObjectKeepsTheKeyboardWhileItShows) {
  button("below", 10, 10);
  int stageKeys = 0;
  stage.addListener(EventType::KeyDown, [&](Event& e) {
    if (e.key.key == Key::Escape) ++stageKeys;
  });
  auto form = group("form", 0, 0);
  form->setModal(true);
  form->addChild(box("backdrop", 0, 0, 800, 480));
  stage.addChild(form);
  button("yes", 100, 100, form.get());
  button("no", 200, 100, form.get());
  int formKeys = 0;
  form->addListener(EventType::KeyDown, [&](Event& e) {
    if (e.key.key == Key::Escape) ++formKeys;
  });

  EXPECT_EQ(walk(3), (std::vector<std::string>{"yes", "no", "yes"}));
  tap(Key::Escape);
  stage.setKeyFocus(nullptr);
  tap(Key::Escape);
  EXPECT_EQ(formKeys, 2);
  EXPECT_EQ(stageKeys, 0);

  form->setVisible(false);
  EXPECT_EQ(walk(1), (std::vector<std::string>{"below"}));
  tap(Key::Escape);
  EXPECT_EQ(stageKeys, 1);
}

// Ctrl+Q asks to close the app wherever the focus is: in a field that is
// being typed into, inside a modal form, or nowhere.
TEST_F(KeyboardTest, CtrlQAsksToQuitFromAnywhere) {
  int quits = 0;
  stage.onQuit = [&] { ++quits; };
  key(Key::Q, true);
  auto form = group("form", 0, 0);
  form->setModal(true);
  stage.addChild(form);
  auto field = inputField(*form);
  clickAt(20, 10);
  ASSERT_EQ(stage.focus(), field.get());
  key(Key::Q, true);
  EXPECT_EQ(quits, 2);
  key(Key::Q);  // a plain q is typing (text input), no quit
  EXPECT_EQ(quits, 2);
}

// A field that Tab reaches takes the keyboard for typing; Enter there is no
// press of it but goes on up to its form.
TEST_F(KeyboardTest, TabGivesAFieldTheKeyboardAndEnterGoesOnToItsForm) {
  auto form = group("form", 0, 0);
  stage.addChild(form);
  auto field = inputField(*form);
  int formEnters = 0;
  form->addListener(EventType::KeyDown, [&](Event& e) {
    if (e.key.key == Key::Enter) ++formEnters;
  });
  walk(1);
  EXPECT_EQ(stage.focus(), field.get());
  EXPECT_TRUE(window.textInput);
  stage.onTextInput("Dana");
  tap(Key::Enter);
  EXPECT_EQ(field->text(), "Dana");
  EXPECT_EQ(formEnters, 1);
  walk(1);  // round to itself: still the field
  EXPECT_EQ(stage.focus(), field.get());
}

// A key that types stays with the field that has the focus, even one the
// field does not use itself; the keys that move on or end go up the tree.
TEST_F(KeyboardTest, AKeyThatTypesStaysWithTheField) {
  auto form = group("form", 0, 0);
  stage.addChild(form);
  auto field = inputField(*form);
  std::vector<Key> reached;
  stage.addListener(EventType::KeyDown, [&](Event& e) { reached.push_back(e.key.key); });
  walk(1);
  ASSERT_EQ(stage.focus(), field.get());
  reached.clear();
  for (Key k : {Key::Space, Key::Digit5, Key::Q, Key::Other, Key::Backspace, Key::Escape, Key::Up, Key::Enter})
    tap(k);
  EXPECT_EQ(reached, (std::vector<Key>{Key::Escape, Key::Up, Key::Enter}));
}

// A press of the pointer takes the focus (and its ring) away; Tab goes on
// from the control it pressed.
TEST_F(KeyboardTest, APointerPressTakesTheFocusAndTabGoesOnFromThePressedControl) {
  button("a", 10, 10);
  button("b", 60, 10);
  button("c", 110, 10);
  walk(1);
  clickAt(70, 15);
  EXPECT_EQ(stage.keyFocus(), nullptr);
  EXPECT_FALSE(stage.focusRing());
  EXPECT_EQ(walk(1), (std::vector<std::string>{"c"}));
}

// The ring: drawn round the focused control (a frame of the ring's colour
// between two dark lines, just outside it) over everything; a move of the
// focus is a new frame, a frame without one is not; without a focused
// control it goes round the focus rectangle, but not while a modal shows.
TEST_F(KeyboardTest, TheRingShowsTheFocusAndEachMoveIsANewFrame) {
  button("a", 100, 100);
  button("b", 200, 100);
  frames(2);
  EXPECT_FALSE(stage.frameChanged());
  EXPECT_TRUE(rectsOf(Stage::FocusRingColour).empty());

  tap(Key::Tab);
  frames(1);
  EXPECT_TRUE(stage.frameChanged());
  const auto ring = rectsOf(Stage::FocusRingColour);
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_EQ(rectsOf(Stage::FocusRingEdge).size(), 8u);
  // The top bar runs across the control and a little past it on each side.
  EXPECT_LT(ring[0].x, 100);
  EXPECT_GT(ring[0].x + ring[0].width, 140);
  EXPECT_LT(ring[0].y, 100);
  EXPECT_GT(ring[0].y, 90);
  frames(1);
  EXPECT_FALSE(stage.frameChanged()) << "an unchanged ring draws nothing new";
  tap(Key::Tab);
  frames(1);
  EXPECT_TRUE(stage.frameChanged());
  EXPECT_GT(rectsOf(Stage::FocusRingColour)[0].x, 190);

  stage.setKeyFocus(nullptr);
  stage.setFocusRect(Rect{300, 300, 50, 50});
  frames(1);
  ASSERT_EQ(rectsOf(Stage::FocusRingColour).size(), 4u);
  EXPECT_GT(rectsOf(Stage::FocusRingColour)[0].x, 290);
  auto modal = group("modal", 0, 0);
  modal->setModal(true);
  stage.addChild(modal);
  frames(1);
  EXPECT_TRUE(rectsOf(Stage::FocusRingColour).empty());
}

// A control at the window's edge keeps a whole ring inside the window.
TEST_F(KeyboardTest, TheRingOfAControlAtTheEdgeStaysInsideTheWindow) {
  button("corner", 760, 460);  // right to the bottom-right corner
  tap(Key::Tab);
  frames(1);
  for (const auto& r : rectsOf(Stage::FocusRingColour)) {
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, 800);
    EXPECT_LE(r.y + r.height, 480);
  }
  EXPECT_EQ(rectsOf(Stage::FocusRingColour).size(), 4u);
}

// A modal page gives the focus back to the control that opened it when it
// goes: with the ring when the learner is on the keys (so Enter, Tab go on
// from there), else as the control Tab goes on from. Each row: how the page
// was opened and closed.
TEST_F(KeyboardTest, AModalThatGoesGivesTheFocusBackToItsOpener) {
  struct Case {
    const char* name;
    bool openByKeys, closeByKeys;
  };
  for (const Case& c : {Case{"keys, keys", true, true}, Case{"keys, pointer", true, false},
                        Case{"pointer, keys", false, true}, Case{"pointer, pointer", false, false}}) {
    SCOPED_TRACE(c.name);
    stage.removeChildren();
    stage.setKeyFocus(nullptr);
    button("a", 10, 10);
    auto opener = button("open", 60, 10);
    button("c", 110, 10);
    auto page = group("page", 0, 0);
    page->setModal(true);
    page->addChild(box("backdrop", 0, 100, 800, 380));
    auto field = inputField(*page);
    field->setY(300);
    auto close = button("close", 100, 200, page.get());
    const auto shut = [&] {
      if (page->parent()) stage.removeChild(page.get());
    };
    close->addListener(EventType::Click, [&](Event&) { shut(); });
    page->addListener(EventType::KeyDown, [&](Event& e) {
      if (e.key.key == Key::Escape) shut();
    });
    // Opening, the page puts the focus on its field.
    opener->addListener(EventType::Click, [&](Event&) {
      stage.addChild(page);
      stage.setFocus(field);
    });

    if (c.openByKeys) {
      walk(2);
      tap(Key::Enter);
    } else {
      clickAt(70, 15);
    }
    ASSERT_TRUE(page->parent());
    walk(1);
    ASSERT_EQ(focused(), "close");
    if (c.closeByKeys)
      tap(Key::Escape);
    else
      clickAt(110, 205);
    ASSERT_FALSE(page->parent());
    frames(1);
    if (c.closeByKeys) {
      EXPECT_EQ(focused(), "open");
      EXPECT_TRUE(stage.focusRing());
    } else {
      EXPECT_EQ(stage.keyFocus(), nullptr);
      EXPECT_FALSE(stage.focusRing());
      EXPECT_EQ(walk(1), (std::vector<std::string>{"c"}));
    }
  }
}

// Pages over pages give the focus back one by one; a page that went while
// the focus was put somewhere else leaves it there.
TEST_F(KeyboardTest, NestedModalsGiveTheFocusBackInTurn) {
  auto opener = button("open", 10, 10);
  auto other = button("other", 60, 10);
  auto page = group("page", 0, 0);
  page->setModal(true);
  page->addChild(box("backdrop", 0, 100, 800, 380));
  auto ask = button("ask", 100, 200, page.get());
  auto question = group("question", 0, 0);
  question->setModal(true);
  question->addChild(box("backdrop", 0, 300, 800, 180));
  button("keep", 100, 400, question.get());
  opener->addListener(EventType::Click, [&](Event&) { stage.addChild(page); });
  ask->addListener(EventType::Click, [&](Event&) { stage.addChild(question); });

  walk(1);
  tap(Key::Enter);
  walk(1);
  tap(Key::Enter);
  walk(1);
  ASSERT_EQ(focused(), "keep");
  stage.removeChild(question.get());
  frames(1);
  EXPECT_EQ(focused(), "ask");
  stage.removeChild(page.get());
  frames(1);
  EXPECT_EQ(focused(), "open");

  tap(Key::Enter);
  walk(1);
  page->setVisible(false);  // hidden, not taken off: gone all the same
  stage.setKeyFocus(other.get());
  frames(1);
  EXPECT_EQ(focused(), "other");
}

// The ring goes round a control and the marks on it that show, so it never
// runs across one.
TEST_F(KeyboardTest, TheRingGoesRoundAControlsMarks) {
  auto b = button("b", 100, 100);
  auto tag = box("tag", 110, 115, 20, 20);  // over the lower edge
  auto badge = box("badge", 135, 90, 15, 15);
  stage.addChild(tag);
  stage.addChild(badge);
  b->setFocusMarks({tag, badge});
  const auto ring = [this] {
    const auto r = stage.focusRing();
    return r ? std::vector<double>{r->x, r->y, r->width, r->height} : std::vector<double>{};
  };
  walk(1);
  ASSERT_EQ(focused(), "b");
  EXPECT_EQ(ring(), (std::vector<double>{100, 90, 50, 45}));
  badge->setVisible(false);
  EXPECT_EQ(ring(), (std::vector<double>{100, 100, 40, 35}));
  stage.removeChild(tag.get());
  EXPECT_EQ(ring(), (std::vector<double>{100, 100, 40, 20}));
}

// offerFocus: after a key the control takes the focus with its ring, also
// one that is only laid out later; after the pointer, Tab goes on from it.
TEST_F(KeyboardTest, OfferedFocusFollowsTheLatestInput) {
  button("a", 10, 10);
  auto b = button("b", 60, 10);
  button("c", 110, 10);
  tap(Key::Escape);
  b->setX(900);  // outside the window for now
  stage.offerFocus(b.get());
  EXPECT_EQ(stage.keyFocus(), nullptr);
  b->setX(60);
  EXPECT_EQ(focused(), "b");
  EXPECT_TRUE(stage.focusRing());

  clickAt(500, 400);
  stage.offerFocus(b.get());
  EXPECT_EQ(stage.keyFocus(), nullptr);
  EXPECT_FALSE(stage.focusRing());
  EXPECT_EQ(walk(1), (std::vector<std::string>{"c"}));
}

}  // namespace
}  // namespace lumeno::testing
