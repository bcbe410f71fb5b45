// Hit testing, bubbling and consume, clicks and double clicks, roll-over and
// roll-out: the rules by which a press reaches a button, a board or the stage.
#include <gtest/gtest.h>

#include "display/controls/ScrollList.h"
#include "display/StageFixture.h"

namespace lumeno::testing {
namespace {

using platform::PointerAction;

// stage
//   panel (100,100)
//     back   200 x 100 at (0,0)
//     button (20,20)
//       face  50 x 30
//     far    20 x 20 at (300,0)        -> the panel's bounds hold an empty gap
//     cover  200 x 100 at (0,0), hidden, on top of everything in the panel
//   zoom (400,0) scale 2
//     dot   10 x 10 at (5,5)           -> window 410..430
//   ghost  50 x 50 at (600,0), mouse disabled, over "under" 50 x 50 at (600,0)
class PointerEventsTest : public StageFixture {
 protected:
  // A later child lies on top of an earlier one, so the order of the addChild calls matters: cover
  // goes over button, button over back, ghost over under. Swapping two of them changes what the
  // hit tables below expect.
  void SetUp() override {
    panel = group("panel", 100, 100);
    back = box("back", 0, 0, 200, 100);
    button = group("button", 20, 20);
    face = box("face", 0, 0, 50, 30);
    far = box("far", 300, 0, 20, 20);
    cover = box("cover", 0, 0, 200, 100);
    cover->setVisible(false);
    button->addChild(face);
    panel->addChild(back);
    panel->addChild(button);
    panel->addChild(far);
    panel->addChild(cover);
    zoom = group("zoom", 400, 0);
    zoom->setScale(2);
    dot = box("dot", 5, 5, 10, 10);
    zoom->addChild(dot);
    under = box("under", 600, 0, 50, 50);
    ghost = box("ghost", 600, 0, 50, 50);
    ghost->setMouseEnabled(false);
    stage.addChild(panel);
    stage.addChild(zoom);
    stage.addChild(under);
    stage.addChild(ghost);
  }

  // Records "<type> <target> at <current target>" for every listener added.
  void record(DisplayObject& o, EventType type, const std::string& tag = "") {
    // The tag is copied into the listener because the reference ends with this call, while the
    // listener stays on the object afterwards.
    o.addListener(type, [this, tag](Event& e) {
      log.push_back(tag + nameOf(e.target, stage) + "@" + nameOf(e.currentTarget, stage));
    });
  }

  std::shared_ptr<Container> panel, button, zoom;
  std::shared_ptr<Shape> back, face, far, cover, dot, under, ghost;
  std::vector<std::string> log;
};

// A press bubbles up to the stage, so one listener there learns the target of every case. On empty
// ground, or outside the window, the stage is itself the target.
TEST_F(PointerEventsTest, PressTargetsTheTopmostVisibleObjectOrTheStage) {
  struct Case {
    double x, y;
    const char* target;
    const char* why;
  };
  // The face spans 120..170 by 120..150 in the window, so (130, 130) is on it, while (110, 110) is
  // only on the back, which starts at 100. The dot's corner lies at 400 + 2 * 5 = 410 across and 2
  // * 5 = 10 down, so (409, 9) just misses it.
  const Case cases[] = {
      {130, 130, "face", "a hidden object on top does not hide what lies below"},
      {110, 110, "back", "under the button's picture lies the panel's back"},
      {350, 150, "stage", "a container's empty area is not part of it"},
      {405, 105, "far", "right at a shape's top-left corner"},
      {415, 15, "dot", "inside a scaled container"},
      {409, 9, "stage", "just outside the scaled shape"},
      {610, 10, "under", "an object that ignores the pointer lets it through"},
      {-5, 10, "stage", "outside the window"},
      {790, 470, "stage", "nothing there"},
  };
  for (const Case& c : cases) {
    std::string got;
    // The listener writes to got, a local of this turn of the loop, so it has to come off before
    // the turn ends. Left on, it would write to a dead string at the next press.
    const ListenerId id = stage.addListener(EventType::Press, [&](Event& e) { got = nameOf(e.target, stage); });
    press(c.x, c.y);
    release(c.x, c.y);
    stage.removeListener(id);
    EXPECT_EQ(got, c.target) << c.why << " (" << c.x << ", " << c.y << ")";
  }
}

// An area hits what any of its points would hit: the topmost such object.
TEST_F(PointerEventsTest, AnAreaHitsTheTopmostObjectAnyOfItsPointsWouldHit) {
  struct Case {
    Rect area;
    const char* hit;
    const char* why;
  };
  // Edges that only meet do not overlap: an area from 90 with size 11 ends at 101 and covers one
  // pixel of the back, with size 10 it ends at 100 and covers none. The long strip spans 125..425
  // by 105..109, so it passes above the face (from y 120) and meets both back and far; far was
  // added later and wins.
  const Case cases[] = {
      {{90, 90, 11, 11}, "back", "one pixel over the panel's back"},
      {{90, 90, 10, 10}, "nothing", "touching its corner is not over it"},
      {{130, 130, 5, 5}, "face", "a hidden object on top does not hide what lies below"},
      {{125, 105, 300, 4}, "far", "across the back to the far shape, which lies on top"},
      {{295, 150, 50, 4}, "back", "in the panel's empty gap but for the back's right edge"},
      {{330, 150, 60, 60}, "nothing", "a container's empty area is not part of it"},
      {{429, 29, 5, 5}, "dot", "the corner of a scaled shape"},
      {{430, 30, 5, 5}, "nothing", "just past the scaled shape"},
      {{640, 40, 30, 30}, "under", "an object that ignores the pointer lets the area through"},
      {{-50, -50, 40, 40}, "nothing", "outside the window"},
  };
  for (const Case& c : cases) {
    // Where a press would go to the stage, the area test gives null instead, which the table
    // writes as "nothing".
    const DisplayObject* hit = stage.hitTestArea(c.area);
    EXPECT_EQ(hit ? hit->name() : "nothing", c.hit) << c.why;
  }
}

TEST_F(PointerEventsTest, PressBubblesFromTheTargetToTheStageUntilConsumed) {
  struct Case {
    const char* consumer;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"", {"face@face", "face@button", "second face@button", "face@panel", "face@stage"}},
      {"face", {"face@face"}},
      // The other listener of the consuming object still runs.
      {"button", {"face@face", "face@button", "second face@button"}},
      {"panel", {"face@face", "face@button", "second face@button", "face@panel"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // The tree is shared by all cases, so the listeners of the case before go first. Otherwise a
    // press would be logged once more with each case, and an old consumer would still stop it. The
    // casts give the braced list the single element type the loop needs.
    for (DisplayObject* o : {static_cast<DisplayObject*>(face.get()), static_cast<DisplayObject*>(button.get()),
                             static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(&stage)})
      o->removeListeners(EventType::Press);
    for (DisplayObject* o : {static_cast<DisplayObject*>(face.get()), static_cast<DisplayObject*>(button.get()),
                             static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(&stage)}) {
      const std::string name = nameOf(o, stage);
      // The name and the consumer are held as copies, since the listener stays on the object after
      // this turn of the loop, and comparing strings rather than pointers makes the match one of
      // text.
      o->addListener(EventType::Press, [this, name, consumer = std::string(c.consumer)](Event& e) {
        log.push_back(nameOf(e.target, stage) + "@" + nameOf(e.currentTarget, stage));
        if (name == consumer) e.consume();
      });
      // This one is added after the listener above and so runs after it, with the event perhaps
      // already consumed. Consuming stops the climb to the parent, not the listeners left on the
      // same object.
      if (o == button.get()) record(*o, EventType::Press, "second ");
    }
    clickAt(130, 130);
    EXPECT_EQ(log, c.expected) << "consumed at '" << c.consumer << "'";
  }
}

TEST_F(PointerEventsTest, ListenersGetThePointInTheirOwnCoordinates) {
  Point atFace, atButton;
  face->addListener(EventType::Press, [&](Event& e) { atFace = e.localPoint(); });
  button->addListener(EventType::Press, [&](Event& e) { atButton = e.localPoint(); });
  press(415, 15);  // not on the button: nothing recorded
  // The face starts at 100 + 20 + 0 = 120 both ways, so the press lands at (130 - 120, 135 - 120)
  // = (10, 15) on it. The face sits at (0, 0) in the button, which is why both listeners get the
  // same numbers.
  press(130, 135);
  EXPECT_DOUBLE_EQ(atFace.x, 10);
  EXPECT_DOUBLE_EQ(atFace.y, 15);
  EXPECT_DOUBLE_EQ(atButton.x, 10);
  EXPECT_DOUBLE_EQ(atButton.y, 15);
}

// One pointer action or pause in a scripted sequence. The point counts only for the pointer kinds
// and the frames only for Wait, so a pause of 30 ticks is {Step::Wait, 0, 0, 30}.
struct Step {
  enum Kind { Press, Release, Move, Wait } kind;
  double x = 0, y = 0;
  int frames = 0;
};

// Listens at the stage, so a release or click that bubbles up is logged once, under the object it
// began at.
class ClickSequenceTest : public PointerEventsTest {
 protected:
  // No tick runs between steps unless a Wait asks for it, so two clicks in a row are zero frames
  // apart.
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Press: press(s.x, s.y); break;
        case Step::Release: release(s.x, s.y); break;
        case Step::Move: move(s.x, s.y); break;
        case Step::Wait: frames(s.frames); break;
      }
    }
  }
  void SetUp() override {
    // GoogleTest calls only the most derived SetUp, so the tree has to be built from here.
    PointerEventsTest::SetUp();
    for (EventType t : {EventType::Click, EventType::DoubleClick, EventType::Release})
      stage.addListener(t, [this, t](Event& e) {
        const char* kind = t == EventType::Click ? "click " : t == EventType::DoubleClick ? "double " : "release ";
        log.push_back(kind + nameOf(e.target, stage));
      });
  }
};

// A click needs its press and release on the same object and comes after the release. With double
// clicks enabled, a second click within 30 frames is reported as a double click in place of a
// click.
TEST_F(ClickSequenceTest, ClicksAndDoubleClicks) {
  const Step pFace{Step::Press, 130, 130}, rFace{Step::Release, 130, 130};
  const Step pBack{Step::Press, 110, 110}, rBack{Step::Release, 110, 110};
  struct Case {
    const char* name;
    // Set on the button although the presses hit the face inside it: the container's setting
    // counts for its child, and the event's target is still the face.
    bool doubleOnButton;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  // The object decides, not the point: (790, 470) and (780, 460) both fall on the stage and make a
  // click, while face and back share a panel and make none. A double click uses up its pair, so a
  // third quick click is a plain one.
  const std::vector<Case> cases = {
      {"press and release on one object", false, {pFace, rFace}, {"release face", "click face"}},
      {"release on another object", false, {pFace, rBack}, {"release back"}},
      {"two quick clicks without double clicks enabled", false,
       {pFace, rFace, pFace, rFace}, {"release face", "click face", "release face", "click face"}},
      {"the first click of a double click is a click", true,
       {pFace, rFace, pFace, rFace}, {"release face", "click face", "release face", "double face"}},
      {"a third click starts again", true,
       {pFace, rFace, pFace, rFace, pFace, rFace},
       {"release face", "click face", "release face", "double face", "release face", "click face"}},
      {"clicks 30 frames apart still pair", true,
       {pFace, rFace, {Step::Wait, 0, 0, 30}, pFace, rFace},
       {"release face", "click face", "release face", "double face"}},
      {"clicks 31 frames apart do not", true,
       {pFace, rFace, {Step::Wait, 0, 0, 31}, pFace, rFace},
       {"release face", "click face", "release face", "click face"}},
      {"a click elsewhere in between breaks the pair", true,
       {pFace, rFace, pBack, rBack, pFace, rFace},
       {"release face", "click face", "release back", "click back", "release face", "click face"}},
      {"a press and a release outside the window end cleanly", false,
       {pFace, {Step::Move, -40, 900}, {Step::Release, -40, 900}, pFace, rFace},
       {"release stage", "release face", "click face"}},
      {"a press outside the window and a release inside", false,
       {{Step::Press, -3, -3}, rFace, pFace, rFace},
       {"release face", "release face", "click face"}},
      {"press and release on nothing click the stage", false,
       {{Step::Press, 790, 470}, {Step::Release, 780, 460}}, {"release stage", "click stage"}},
  };
  for (const Case& c : cases) {
    log.clear();
    button->setDoubleClickEnabled(c.doubleOnButton);
    // Clearing the log does not make the stage forget the last click; 100 ticks do, being well
    // past the 30 within which clicks pair.
    frames(100);  // no pairing with the previous case
    run(c.steps);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST_F(ClickSequenceTest, AReleaseThatRemovesItsTargetClicksNothing) {
  // This cuts the face off from the stage while its release is still bubbling. The release reaches
  // the stage's listener all the same, but no click follows it.
  face->addListener(EventType::Release, [&](Event&) { panel->removeChild(button.get()); });
  run({{Step::Press, 130, 130}, {Step::Release, 130, 130}});
  EXPECT_EQ(log, (std::vector<std::string>{"release face"}));
  EXPECT_EQ(button->parent(), nullptr);
}

TEST_F(PointerEventsTest, RollOverAndOutGoToEachObjectEnteredOrLeftWithoutBubbling) {
  // The stage is recorded as well, yet no expected list names it: it gets neither roll-over nor
  // roll-out.
  for (DisplayObject* o : {static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(button.get()),
                           static_cast<DisplayObject*>(face.get()), static_cast<DisplayObject*>(back.get()),
                           static_cast<DisplayObject*>(&stage)}) {
    record(*o, EventType::RollOver, "over ");
    record(*o, EventType::RollOut, "out ");
  }
  struct Case {
    double x, y;
    std::vector<std::string> expected;
  };
  // Each case starts where the one before left the pointer. Leaving is reported from the inside
  // out, then entering from the outside in. From face to back the panel hears nothing, since the
  // pointer stays within it; only the move to (790, 10) leaves it.
  const Case cases[] = {
      {130, 130, {"over panel@panel", "over button@button", "over face@face"}},
      {135, 135, {}},  // still on the face
      {110, 110, {"out face@face", "out button@button", "over back@back"}},
      {130, 130, {"out back@back", "over button@button", "over face@face"}},
      {790, 10, {"out face@face", "out button@button", "out panel@panel"}},
      {-10, -10, {}},
  };
  for (const Case& c : cases) {
    log.clear();
    move(c.x, c.y);
    EXPECT_EQ(log, c.expected) << "moving to (" << c.x << ", " << c.y << ")";
  }
}

// The roll-over is settled before the press is sent, so an object hears that the pointer came
// before it hears the press.
TEST_F(PointerEventsTest, PressesAlsoWorkOutRollOverFirst) {
  record(*face, EventType::RollOver, "over ");
  record(*face, EventType::Press, "press ");
  press(130, 130);  // a touch: no move before the press
  EXPECT_EQ(log, (std::vector<std::string>{"over face@face", "press face@face"}));
}

// A removed listener is skipped at once, even in the event under way, while an added one waits for
// the next event. So the first press logs only "first". The second logs "first" and the listener
// added by the first press; the one added this time waits again.
TEST_F(PointerEventsTest, ListenersAddedOrRemovedDuringAnEventAffectOnlyLaterOnes) {
  // Taken by reference below, because the id is known only after the first listener has been made.
  // At the second press it names a listener already gone, and removing it again does nothing.
  ListenerId second = 0;
  face->addListener(EventType::Press, [&](Event&) {
    log.push_back("first");
    face->removeListener(second);
    face->addListener(EventType::Press, [&](Event&) { log.push_back("added"); });
  });
  second = face->addListener(EventType::Press, [&](Event&) { log.push_back("second"); });
  press(130, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  press(130, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST_F(PointerEventsTest, AScenePressHandlerThatLeavesTheSceneEndsCleanly) {
  // A scene removing itself from the stage inside a press on one of its
  // controls (navigation) must not break the rest of the bubbling.
  auto keepPanel = panel;
  // The panel leaves while the press has yet to climb from the face to the stage. The stage must
  // still get it, and the release that follows must cope with its pressed object being gone.
  face->addListener(EventType::Press, [&](Event&) { stage.removeChild(panel.get()); });
  record(stage, EventType::Press);
  press(130, 130);
  release(130, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"face@stage"}));
  EXPECT_EQ(panel->stage(), nullptr);
}

// While presses are held, a press and the release that ends it reach nobody
// (and make no click); the pointer's roll-over still follows it. The hold
// counts frame ticks.
TEST_F(PointerEventsTest, HeldPressesAndTheirReleasesReachNobodyForTheGivenFrames) {
  for (EventType type : {EventType::Press, EventType::Release, EventType::Click}) record(*face, type);
  record(*face, EventType::RollOver, "over ");
  stage.holdPresses(18);
  EXPECT_TRUE(stage.holdingPresses());
  clickAt(130, 130);
  frames(17);
  // After 17 of 18 ticks the hold still runs, so this click is dropped too. It adds no second
  // roll-over, since the pointer never left the face.
  clickAt(130, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"over face@face"}));
  EXPECT_FALSE(stage.pointerDown());
  frames(1);
  EXPECT_FALSE(stage.holdingPresses());
  log.clear();
  clickAt(130, 130);
  // The three entries are press, release and click, which are recorded without a tag.
  EXPECT_EQ(log, (std::vector<std::string>{"face@face", "face@face", "face@face"}));
}

// Whether a release gets through depends on its press, not on the hold at the time of release.
// Otherwise the face would see a press that never ends.
TEST_F(PointerEventsTest, APressMadeBeforeTheHoldIsReleasedAsUsual) {
  record(*face, EventType::Release);
  record(*face, EventType::Click);
  press(130, 130);
  stage.holdPresses(18);
  release(130, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"face@face", "face@face"}));
}

// A hold around a point drops only the presses that come there (the rest of a
// double click), with their releases; a press elsewhere goes through, and so
// does every press once the owner lets go.
TEST_F(PointerEventsTest, AHoldAroundAPointDropsOnlyThePressesThatComeThere) {
  for (EventType type : {EventType::Press, EventType::Click}) record(*face, type);
  // This hold does not run out with the frames: it outlasts the 40 ticks after each case and ends
  // with setPressesHeld(false).
  stage.holdPressesAround(Point{130, 130});
  struct Case {
    double x, y;
    bool reaches;
  };
  // The reach itself is still held, one more is not. The points that go through must also lie on
  // the face, which ends at y 150, so 130 + HeldPressReach + 1 has to stay below that.
  for (const Case& c : {Case{130, 130, false}, Case{130 + Stage::HeldPressReach, 130, false},
                        Case{130, 130 - Stage::HeldPressReach, false}, Case{130 + Stage::HeldPressReach + 1, 130, true},
                        Case{130, 130 + Stage::HeldPressReach + 1, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    log.clear();
    clickAt(c.x, c.y);
    // Two entries mean the press and the click; the release is not recorded here.
    EXPECT_EQ(log.size(), c.reaches ? 2u : 0u);
    EXPECT_FALSE(stage.pointerDown());
    frames(40);  // no double click with the next case
  }
  stage.setPressesHeld(false);
  EXPECT_FALSE(stage.holdingPresses());
  log.clear();
  clickAt(130, 130);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(PointerEventsTest, AShorterHoldDoesNotShortenOneThatRuns) {
  record(*face, EventType::Press);
  stage.holdPresses(18);
  frames(5);
  // After 5 ticks 13 of the 18 are left, and the longer remainder wins over the new 2. At tick 5 +
  // 12 = 17 a press is still dropped, at 18 it goes through; had the 2 replaced the 13, the hold
  // would have ended at tick 7.
  stage.holdPresses(2);
  frames(12);
  clickAt(130, 130);
  EXPECT_TRUE(log.empty());
  frames(1);
  clickAt(130, 130);
  EXPECT_EQ(log, (std::vector<std::string>{"face@face"}));
}

}  // namespace
}  // namespace lumeno::testing
