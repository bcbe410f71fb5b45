// The UI kit: its controls and pictures, the press feedback of the 19
// buttons, the text field and progress bar, and the list utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/LessonContent.h"
#include "display/Stage.h"
#include "platform/Log.h"
#include "pictures/BuiltInPictures.h"
#include "platform/testing/TestPlatform.h"
#include "ui/LazyImage.h"
#include "ui/PngSizeDecoder.h"
#include "ui/UserInterface.h"

namespace lumeno::testing {
namespace {

using platform::PointerAction;
using platform::PointerEvent;

// The feedback list with the rest scales as the kit's documentation gives
// them, in order.
const std::vector<std::pair<std::string, double>> kFeedback = {
    {"Quit_Btn", 0.3},         {"Help_Btn", 0.24},       {"Ashuri_Btn", 0.18},     {"Ktav_Btn", 0.18},
    {"snd1_Btn", 0.39},        {"snd2_Btn", 0.39},       {"start_quiz_Btn", 0.39}, {"HomeMenu_Btn", 0.26},
    {"Orvel_Btn", 0.25},       {"star1_Btn", 0.19},      {"ReviewLessonSPR", 0.39}, {"nextLessonSPR", 0.39},
    {"Hint_Btn", 0.39},        {"HowItsDone_btn", 0.39}, {"Erase_btn", 0.39},      {"hint6", 0.3},
    {"song1buttonSPR", 0.32},  {"song2buttonSPR", 0.32}, {"say_it_againSPR", 0.39},
};

class KitTest : public ::testing::Test {
 protected:
  platform::testing::TestPlatform p;
  PngSizeDecoder decoder;
  platform::Services services{p.scheduler, p.window,  p.gpu,    p.sound,      p.files, decoder,
                              p.storage,   p.http,    p.system, p.renderer2D, p.text};
  Stage stage{p.window, p.renderer2D};
  std::shared_ptr<Container> layer = std::make_shared<Container>();
  std::unique_ptr<UserInterface> kit;

  void SetUp() override {
    p.sound.files["sounds/click.mp3"] = 0.1;
    p.sound.files["sounds/clickerx.mp3"] = 0.1;
    stage.addChild(layer);
    kit = std::make_unique<UserInterface>(services);
  }

  void pointer(PointerAction action, double x, double y) { stage.onPointer(PointerEvent{action, x, y}); }
  // Places a control in the layer at (x, y) and the given scale.
  void place(const UserInterface::Control& control, double x, double y, double scale) {
    layer->addChild(control);
    control->setPosition(x, y);
    control->setScale(scale);
  }
  std::vector<std::string> playedPaths() {
    p.scheduler.runUntilIdle();
    return p.sound.playedPaths();
  }
  static std::string nameOf(const std::shared_ptr<DisplayObject>& o) { return o ? o->name() : "-"; }
};

TEST_F(KitTest, EveryControlHoldsItsBuiltInPictureVisibleAtScaleOne) {
  for (const auto& info : UserInterface::controlTable()) {
    SCOPED_TRACE(info.name);
    auto control = std::dynamic_pointer_cast<Container>(kit->getControl(info.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->name(), info.name);
    EXPECT_TRUE(control->visible());
    EXPECT_EQ(control->scaleX(), 1);
    EXPECT_EQ(control->scaleY(), 1);
    ASSERT_EQ(control->numChildren(), 1);
    auto image = std::dynamic_pointer_cast<LazyImage>(control->childAt(0));
    ASSERT_NE(image, nullptr);
    const auto expected = decoder.decodeNow(BuiltInPictures::ui(info.picture));
    ASSERT_NE(expected, nullptr);
    // The size is known before the picture is decoded.
    EXPECT_EQ(control->width(), expected->width());
    EXPECT_EQ(control->height(), expected->height());
    image->decodeNow();
    ASSERT_NE(image->picture(), nullptr);
    EXPECT_EQ(image->picture()->width(), expected->width());
    EXPECT_EQ(image->picture()->height(), expected->height());
    EXPECT_EQ(control->width(), expected->width());
  }
}

// The kit's table of controls and pictures, as the kit's description gives it
// (fixtures/controls.txt): each control holds exactly the built-in picture
// named there, drawn smoothed or not as it says, and the kit has no other
// picture controls.
TEST_F(KitTest, EachControlHoldsThePictureItsTableRowNames) {
  struct Row {
    std::string control, picture, drawing;
  };
  std::vector<Row> table;
  std::ifstream in(LUMENO_SOURCE_DIR "/tests/ui/fixtures/controls.txt");
  for (Row r; in >> r.control;) {
    if (r.control.starts_with("#")) {
      std::string rest;
      std::getline(in, rest);
      continue;
    }
    in >> r.picture >> r.drawing;
    table.push_back(r);
  }
  ASSERT_EQ(table.size(), 83u) << "the fixture";
  ASSERT_EQ(UserInterface::controlTable().size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Row& row = table[i];
    SCOPED_TRACE(row.control);
    const UserInterface::ControlInfo& info = UserInterface::controlTable()[i];
    EXPECT_EQ(info.name, row.control) << "in the order of Ui";
    EXPECT_EQ(info.id, static_cast<Ui>(i)) << "each name at the position of its id";
    auto control = std::dynamic_pointer_cast<Container>(kit->getControl(row.control));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, (*kit)[info.id]) << "the name and the id give one control";
    ASSERT_EQ(control->numChildren(), 1);
    auto image = std::dynamic_pointer_cast<LazyImage>(control->childAt(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), row.picture);
    EXPECT_EQ(image->smoothing(), row.drawing == "unsmoothed" ? Smoothing::Pixelated : Smoothing::Smooth);
    // Images of the same built-in bytes share one decoded picture: the
    // control's is the named picture's own.
    auto reference = std::make_shared<LazyImage>(BuiltInPictures::ui(row.picture), decoder);
    reference->decodeNow();
    image->decodeNow();
    ASSERT_NE(reference->picture(), nullptr);
    EXPECT_EQ(image->picture(), reference->picture());
  }
}

// Building a kit decodes nothing; a frame decodes the pictures it draws.
TEST_F(KitTest, PicturesAreDecodedWhenFirstDrawn) {
  EXPECT_EQ(decoder.decodes, 0);
  place((*kit)[Ui::HomeMenu_Btn], 10, 10, 0.26);
  place((*kit)[Ui::Help1Panel], 100, 50, 0.5);
  (*kit)[Ui::Help1Panel]->setVisible(false);
  stage.drawFrame();
  EXPECT_EQ(decoder.decodes, 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<LazyImage>((*kit)[Ui::HomeMenu_Btn]->childAt(0))->decoded());
  EXPECT_FALSE(std::dynamic_pointer_cast<LazyImage>((*kit)[Ui::Help1Panel]->childAt(0))->decoded());
  // Hidden, it still counts in its container's bounds at its real size.
  EXPECT_DOUBLE_EQ(layer->width(), 100 + 1000 * 0.5 - 10);
}

// What a left scene does not show gives its pixels and texture back, and
// shows as before when it is drawn again; what it shows keeps them.
TEST_F(KitTest, HiddenPicturesAreReleasedAndDecodedAgainWhenNextDrawn) {
  place((*kit)[Ui::HomeMenu_Btn], 10, 10, 0.26);
  place((*kit)[Ui::Help1Panel], 100, 50, 0.5);
  auto group = std::make_shared<Container>();
  layer->addChild(group);
  group->addChild((*kit)[Ui::CreditPanel]);
  stage.drawFrame();
  const auto help = std::dynamic_pointer_cast<LazyImage>((*kit)[Ui::Help1Panel]->childAt(0));
  const auto home = std::dynamic_pointer_cast<LazyImage>((*kit)[Ui::HomeMenu_Btn]->childAt(0));
  const auto credit = std::dynamic_pointer_cast<LazyImage>((*kit)[Ui::CreditPanel]->childAt(0));
  ASSERT_TRUE(help->decoded() && home->decoded() && credit->decoded());
  const int textures = p.renderer2D.liveTextureCount();
  const int decodes = decoder.decodes;

  (*kit)[Ui::Help1Panel]->setVisible(false);
  group->setVisible(false);  // the credit panel is hidden by the container above it
  LazyImage::releaseHidden(*layer);
  EXPECT_FALSE(help->decoded());
  EXPECT_FALSE(credit->decoded());
  EXPECT_TRUE(home->decoded()) << "a shown picture is kept";
  EXPECT_EQ(help->picture(), nullptr);
  EXPECT_EQ(p.renderer2D.liveTextureCount(), textures - 2);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Help1Panel]->width(), 1000 * 0.5) << "its size still comes from the picture's header";

  (*kit)[Ui::Help1Panel]->setVisible(true);
  stage.drawFrame();
  EXPECT_TRUE(help->decoded());
  EXPECT_NE(help->picture(), nullptr);
  EXPECT_EQ(decoder.decodes, decodes + 1);
  EXPECT_EQ(p.renderer2D.liveTextureCount(), textures - 1);
}

// A built-in picture that does not decode is said once: not again when it is
// drawn after a release, nor for a second image that shows the same bytes.
TEST_F(KitTest, APictureThatDoesNotDecodeIsLoggedOnce) {
  static const std::uint8_t damaged[] = {0x89, 'P', 'N', 'G', 0, 0};
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  auto first = std::make_shared<LazyImage>(std::span<const std::uint8_t>(damaged), decoder);
  auto second = std::make_shared<LazyImage>(std::span<const std::uint8_t>(damaged), decoder);
  layer->addChild(first);
  layer->addChild(second);
  for (int round = 0; round < 3; ++round) {
    stage.drawFrame();
    layer->setVisible(false);
    LazyImage::releaseHidden(*layer);
    layer->setVisible(true);
  }
  platform::setLogSink({});
  EXPECT_EQ(decoder.decodes, 6) << "each draw after a release tries again";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("could not be decoded"), std::string::npos) << log[0];
}

TEST_F(KitTest, OnlyTheVowelInfoPanelsAreUnsmoothed) {
  int pixelated = 0;
  for (const auto& info : UserInterface::controlTable()) {
    auto control = std::dynamic_pointer_cast<Container>(kit->getControl(info.name));
    auto image = std::dynamic_pointer_cast<Image>(control->childAt(0));
    const bool infoPanel = info.name.ends_with("_infoSPR");
    EXPECT_EQ(image->smoothing() == Smoothing::Pixelated, infoPanel) << info.name;
    pixelated += infoPanel;
  }
  EXPECT_EQ(pixelated, 14);
}

TEST_F(KitTest, PicturesSharedByKitsAreDecodedOnce) {
  UserInterface second(services);
  auto mine = std::dynamic_pointer_cast<LazyImage>((*kit)[Ui::Help1Panel]->childAt(0));
  auto theirs = std::dynamic_pointer_cast<LazyImage>(second[Ui::Help1Panel]->childAt(0));
  mine->decodeNow();
  theirs->decodeNow();
  EXPECT_EQ(decoder.decodes, 1);
  EXPECT_EQ(mine->picture(), theirs->picture());
  // Each kit has controls of its own.
  EXPECT_NE(second[Ui::Help1Panel], (*kit)[Ui::Help1Panel]);
}

TEST_F(KitTest, TheVowelPanelsExplainTheSoundsOfTheReadingChosen) {
  // The marks the Ashkenazi reading says otherwise have a panel of their own
  // (qamats o, holam oy, tsere ey), of the same size; the others keep theirs.
  const std::vector<std::string> own = {"Kamaz", "Zere", "Cholam_chaser", "Cholam_male"};
  const auto picture = [](const UserInterface::Control& panel) { return panel->childAt(0)->name(); };
  (*kit)[Ui::Kamaz_infoSPR]->setScale(0.45);
  (*kit)[Ui::Kamaz_infoSPR]->setVisible(true);
  kit->showReading("A");
  for (const auto& v : LessonContent::builtIn().NikudList) {
    const bool changes = std::find(own.begin(), own.end(), v) != own.end();
    EXPECT_EQ(picture(kit->vowelInfoPanel(v)), v + (changes ? "_info_A" : "_info")) << v;
    const Rect shown = LazyImage::headerBounds(BuiltInPictures::ui(picture(kit->vowelInfoPanel(v))));
    const Rect usual = LazyImage::headerBounds(BuiltInPictures::ui(v + "_info"));
    EXPECT_FALSE(shown.isEmpty()) << v;
    EXPECT_EQ(shown.width, usual.width) << v;
    EXPECT_EQ(shown.height, usual.height) << v;
  }
  EXPECT_EQ((*kit)[Ui::Kamaz_infoSPR]->numChildren(), 1);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Kamaz_infoSPR]->scaleX(), 0.45);
  EXPECT_TRUE((*kit)[Ui::Kamaz_infoSPR]->visible());
  // C says what S says; back in S every panel is the usual one again.
  kit->showReading("C");
  EXPECT_EQ(picture((*kit)[Ui::Kamaz_infoSPR]), "Kamaz_info");
  kit->showReading("A");
  kit->showReading("S");
  for (const auto& v : own) EXPECT_EQ(picture(kit->vowelInfoPanel(v)), v + "_info");
}

TEST_F(KitTest, ComputedNamesReachHelpAndVowelInfoPanels) {
  for (int lesson = 1; lesson <= 9; ++lesson) {
    auto panel = kit->helpPanel(lesson);
    ASSERT_NE(panel, nullptr) << lesson;
    EXPECT_EQ(panel->name(), "Help" + std::to_string(lesson) + "Panel");
  }
  EXPECT_EQ(kit->helpPanel(3), (*kit)[Ui::Help3Panel]);
  EXPECT_EQ(kit->helpPanel(0), nullptr);
  EXPECT_EQ(kit->helpPanel(10), nullptr);

  const auto vowels = LessonContent::builtIn().NikudList;
  ASSERT_EQ(vowels.size(), 14u);
  for (const auto& v : vowels) EXPECT_EQ(nameOf(kit->vowelInfoPanel(v)), v + "_infoSPR");
  EXPECT_EQ(kit->vowelInfoPanel("Kamaz"), (*kit)[Ui::Kamaz_infoSPR]);
  EXPECT_EQ(kit->vowelInfoPanel("shuruk"), (*kit)[Ui::shuruk_infoSPR]);
  // Names are case-sensitive, as the tables are.
  EXPECT_EQ(kit->vowelInfoPanel("Shuruk"), nullptr);
  EXPECT_EQ(kit->vowelInfoPanel("Alef"), nullptr);
}

TEST_F(KitTest, FeedbackListHasTheNineteenControlsWithTheirRestScales) {
  const auto& list = kit->feedbackList();
  ASSERT_EQ(list.size(), kFeedback.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].control->name(), kFeedback[i].first) << i;
    EXPECT_EQ(list[i].control, kit->getControl(kFeedback[i].first)) << i;
    EXPECT_DOUBLE_EQ(list[i].restScale, kFeedback[i].second) << i;
  }
}

// Pointer in, press, release: 1.03, then 1.03 x 0.95 of the placed scale,
// then the rest scale; the roll-over sound, then the press sound.
TEST_F(KitTest, RollOverPressReleaseEndsAtTheRestScaleWithTwoClicks) {
  place((*kit)[Ui::Help_Btn], 100, 100, 0.24);  // a 184-pixel picture: 44 pixels on screen
  pointer(PointerAction::Move, 101, 101);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Help_Btn]->scaleX(), 0.24 * 1.03);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Help_Btn]->scaleY(), 0.24 * 1.03);
  pointer(PointerAction::Down, 101, 101);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Help_Btn]->scaleX(), 0.24 * 1.03 * 0.95);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Help_Btn]->scaleY(), 0.24 * 1.03 * 0.95);
  pointer(PointerAction::Up, 101, 101);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Help_Btn]->scaleX(), 0.24);
  EXPECT_DOUBLE_EQ((*kit)[Ui::Help_Btn]->scaleY(), 0.24);
  EXPECT_EQ(playedPaths(), (std::vector<std::string>{"sounds/click.mp3", "sounds/clickerx.mp3"}));
}

// Help_Btn's picture is 184 pixels square: 44.16 on screen at its rest scale.
// Its growth stops at whichever window edge it would pass first.
TEST_F(KitTest, AControlGrowsOnlyAsFarAsTheWindowsEdge) {
  const double side = 184 * 0.24;
  const struct {
    const char* where;
    double x, y;
    double scale;  // after the pointer entered
  } cases[] = {
      {"room all round", 100, 100, 0.24 * 1.03},
      {"1 pixel left on the right", 800 - side - 1, 100, 0.24 * (side + 1) / side},
      {"1 pixel left below", 100, 480 - side - 1, 0.24 * (side + 1) / side},
      {"touching the corner", 800 - side, 480 - side, 0.24},
      {"already past the edge", 790, 100, 0.24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    place((*kit)[Ui::Help_Btn], c.x, c.y, 0.24);
    pointer(PointerAction::Move, std::min(c.x + 1, 799.0), c.y + 1);
    EXPECT_NEAR((*kit)[Ui::Help_Btn]->scaleX(), c.scale, 1e-12);
    EXPECT_NEAR((*kit)[Ui::Help_Btn]->scaleY(), c.scale, 1e-12);
    pointer(PointerAction::Move, 5, 5);
    EXPECT_DOUBLE_EQ((*kit)[Ui::Help_Btn]->scaleX(), 0.24) << "back at rest";
  }
  // Off the stage there is no window to keep to.
  Container loose;
  loose.setScale(0.5);
  UserInterface::growInsideWindow(loose, 1.03);
  EXPECT_DOUBLE_EQ(loose.scaleX(), 0.5 * 1.03);
}

TEST_F(KitTest, LeavingOneControlResetsAllNineteen) {
  for (const auto& e : kit->feedbackList()) e.control->setScale(2);
  (*kit)[Ui::LessonNum01]->setScale(2);  // not in the list: untouched
  place((*kit)[Ui::HomeMenu_Btn], 300, 300, 1);
  // Another path left Ashuri_Btn enlarged and pressed.
  (*kit)[Ui::Ashuri_Btn]->setScaleX(5);
  pointer(PointerAction::Move, 301, 301);
  pointer(PointerAction::Move, 10, 10);  // out
  for (const auto& [name, rest] : kFeedback) {
    auto c = kit->getControl(name);
    EXPECT_DOUBLE_EQ(c->scaleX(), rest) << name;
    EXPECT_DOUBLE_EQ(c->scaleY(), rest) << name;
  }
  EXPECT_EQ((*kit)[Ui::LessonNum01]->scaleX(), 2);
}

// Placed at 0.4, the end-of-lesson buttons return to 0.39 after the first
// feedback.
TEST_F(KitTest, EndOfLessonButtonsSettleAtPointThreeNine) {
  place((*kit)[Ui::nextLessonSPR], 200, 200, 0.4);
  pointer(PointerAction::Move, 201, 201);
  EXPECT_DOUBLE_EQ((*kit)[Ui::nextLessonSPR]->scaleX(), 0.4 * 1.03);
  pointer(PointerAction::Move, 500, 10);
  EXPECT_DOUBLE_EQ((*kit)[Ui::nextLessonSPR]->scaleX(), 0.39);
}

TEST_F(KitTest, FeedbackRunsBeforeTheScenesActionAndDoesNotConsume) {
  place((*kit)[Ui::Erase_btn], 100, 100, 1);
  double scaleSeen = 0;
  (*kit)[Ui::Erase_btn]->addListener(EventType::Press, [&](Event&) { scaleSeen = (*kit)[Ui::Erase_btn]->scaleX(); });
  int stagePresses = 0;
  stage.addListener(EventType::Press, [&](Event&) { ++stagePresses; });
  pointer(PointerAction::Move, 101, 101);
  pointer(PointerAction::Down, 101, 101);
  EXPECT_DOUBLE_EQ(scaleSeen, 1.03 * 0.95);
  EXPECT_EQ(stagePresses, 1);
}

TEST_F(KitTest, ControlsOutsideTheListHaveNoFeedback) {
  place((*kit)[Ui::LessonNum03], 100, 100, 1);
  place((*kit)[Ui::CreditPanel], 200, 200, 1);
  pointer(PointerAction::Move, 101, 101);
  pointer(PointerAction::Down, 101, 101);
  pointer(PointerAction::Up, 101, 101);
  pointer(PointerAction::Move, 201, 201);
  EXPECT_EQ((*kit)[Ui::LessonNum03]->scaleX(), 1);
  EXPECT_EQ((*kit)[Ui::CreditPanel]->scaleX(), 1);
  EXPECT_TRUE(playedPaths().empty());
}

TEST_F(KitTest, QuickRepeatsPlayFreshOverlappingSounds) {
  place((*kit)[Ui::Orvel_Btn], 100, 100, 1);
  pointer(PointerAction::Move, 101, 101);
  pointer(PointerAction::Move, 50, 50);
  pointer(PointerAction::Move, 101, 101);
  p.scheduler.runUntilIdle();
  EXPECT_EQ(p.sound.loadedPaths(), (std::vector<std::string>{"sounds/click.mp3", "sounds/click.mp3"}));
  EXPECT_EQ(p.sound.playingChannels().size(), 2u);
  for (const auto& c : p.sound.channels) EXPECT_EQ(c->loops, 1);
}

TEST_F(KitTest, AMissingClickSoundStaysSilent) {
  p.sound.files.clear();
  place((*kit)[Ui::Orvel_Btn], 100, 100, 1);
  pointer(PointerAction::Move, 101, 101);
  EXPECT_TRUE(playedPaths().empty());
  EXPECT_EQ((*kit)[Ui::Orvel_Btn]->scaleX(), 1.03);
}

TEST_F(KitTest, ControlsThatOutliveTheirKitNoLongerReact) {
  auto button = (*kit)[Ui::Help_Btn];
  place(button, 100, 100, 1);
  pointer(PointerAction::Move, 101, 101);  // the click sound is still loading
  kit.reset();
  p.scheduler.runUntilIdle();
  pointer(PointerAction::Down, 101, 101);
  pointer(PointerAction::Move, 10, 10);
  EXPECT_DOUBLE_EQ(button->scaleX(), 1.03);
  EXPECT_TRUE(p.sound.playedPaths().empty());
}

TEST_F(KitTest, TextFieldUsesFormat1) {
  EXPECT_EQ(kit->Format1.font, "Arial");
  EXPECT_TRUE(kit->Format1.bold);
  EXPECT_EQ(kit->Format1.size, 24);
  EXPECT_EQ(kit->Format1.leading, 5);
  EXPECT_EQ(kit->Format1.color, 0xA1C8FFu);
  EXPECT_EQ(kit->textF->format(), kit->Format1);
  EXPECT_EQ(kit->textF->autoSize(), AutoSize::Left);
  EXPECT_TRUE(kit->textF->multiline());
  EXPECT_TRUE(kit->textF->wordWrap());
  EXPECT_DOUBLE_EQ(kit->textF->width(), 400);
  // Long text wraps inside the 400 pixels and the field grows downwards.
  kit->textF->setText("Find the letter that is asked for, then click its block on the board");
  EXPECT_DOUBLE_EQ(kit->textF->width(), 400);
  EXPECT_GT(kit->textF->numLines(), 1);
  kit->textF->setWidth(700);
  EXPECT_DOUBLE_EQ(kit->textF->width(), 700);
}

// The colour the frame's rectangles leave at a window point, drawn in order
// over black with their alpha.
std::array<double, 3> colourAt(const std::vector<platform::testing::FakeRenderer2D::Call>& calls, Point at) {
  std::array<double, 3> c{0, 0, 0};
  for (const auto& call : calls) {
    if (call.kind != platform::testing::FakeRenderer2D::Call::Kind::Rect) continue;
    const auto& t = call.transform;
    const double x0 = t.a * call.x + t.tx, y0 = t.d * call.y + t.ty;
    const double x1 = t.a * (call.x + call.width) + t.tx, y1 = t.d * (call.y + call.height) + t.ty;
    if (at.x < std::min(x0, x1) || at.x > std::max(x0, x1) || at.y < std::min(y0, y1) || at.y > std::max(y0, y1))
      continue;
    const std::array<double, 3> rgb{((call.rgb >> 16) & 0xFF) / 255.0, ((call.rgb >> 8) & 0xFF) / 255.0,
                                    (call.rgb & 0xFF) / 255.0};
    for (int k = 0; k < 3; ++k) c[k] = c[k] * (1 - call.alpha) + rgb[k] * call.alpha;
  }
  return c;
}
double brightness(const std::array<double, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// An empty bar must read as empty: inside its frame it is dark, not a bright
// band; the fill covers it as the learner goes, and the frame stays round it.
TEST_F(KitTest, TheProgressBarReadsEmptyAtZeroAndFillsAsItGrows) {
  EXPECT_EQ(kit->progressFrame->localBounds().width, 400);
  EXPECT_EQ(kit->progressFrame->localBounds().height, 20);
  EXPECT_EQ(kit->progressFill->localBounds().width, 396);
  EXPECT_EQ(kit->progressFill->localBounds().height, 16);
  kit->progressFrame->setPosition(210, 455);
  kit->progressFill->setPosition(212, 457);
  layer->addChild(kit->progressFrame);
  layer->addChild(kit->progressFill);
  const Point left{250, 465}, middle{430, 465}, right{590, 465}, edge{410, 455.5};
  struct Case {
    double fill;
    bool leftFilled, middleFilled, rightFilled;
  };
  for (const Case& c : {Case{0, false, false, false}, Case{0.5, true, false, false}, Case{1, true, true, true}}) {
    SCOPED_TRACE(c.fill);
    kit->progressFill->setScaleX(c.fill);
    stage.drawFrame();
    const auto& calls = p.renderer2D.calls;
    for (auto [point, filled] : {std::pair{left, c.leftFilled}, {middle, c.middleFilled}, {right, c.rightFilled}}) {
      const auto colour = colourAt(calls, point);
      if (filled) {
        EXPECT_GT(colour[0], 0.8) << "the fill's red at x " << point.x;
        EXPECT_LT(colour[1], 0.2);
      } else {
        EXPECT_LT(brightness(colour), 0.1) << "an empty part is dark at x " << point.x;
      }
    }
    const auto frame = colourAt(calls, edge);
    EXPECT_GT(frame[1], 0.6) << "the green frame";
    EXPECT_LT(frame[0], 0.2);
  }
}

TEST_F(KitTest, ProgressStatusCountsEachItemOnce) {
  std::vector<std::string> seen;
  kit->progressStatus(seen, "Alef", 31);
  EXPECT_DOUBLE_EQ(kit->progressFill->scaleX(), 1.0 / 31);
  kit->progressStatus(seen, "Alef", 31);
  EXPECT_EQ(seen, std::vector<std::string>{"Alef"});
  EXPECT_DOUBLE_EQ(kit->progressFill->scaleX(), 1.0 / 31);
  for (const auto& letter : LessonContent::builtIn().Alef_Bet_Letters) kit->progressStatus(seen, letter, 31);
  EXPECT_EQ(seen.size(), 31u);
  EXPECT_DOUBLE_EQ(kit->progressFill->scaleX(), 1);
  EXPECT_DOUBLE_EQ(kit->progressFill->scaleY(), 1);
}

// A seen-list that spans visits: the bar was reset to 0 on entry and jumps
// back to the whole count at the next item met, even a known one.
TEST_F(KitTest, ProgressStatusShowsTheWholeSeenListAgain) {
  std::vector<std::string> seen = {"Kamaz", "Patach", "Segol"};
  kit->progressFill->setScaleX(0);
  kit->progressStatus(seen, "Patach", 14);
  EXPECT_DOUBLE_EQ(kit->progressFill->scaleX(), 3.0 / 14);
  kit->progressStatus(seen, "Zere", 14);
  EXPECT_DOUBLE_EQ(kit->progressFill->scaleX(), 4.0 / 14);
}

TEST(KitUtilities, SearchAndReplace) {
  struct Case {
    std::string text, search, replacement, expected;
  };
  const std::vector<Case> cases = {
      {"Chaf_sofit", "_", " ", "Chaf sofit"},
      {"Chataf_kamaz_info", "_", " ", "Chataf kamaz info"},
      {"aaa", "aa", "b", "ba"},  // left to right, without overlap
      {"abcabc", "abc", "", ""},
      {"Alef", "_", " ", "Alef"},
      {"Alef", "", "x", "Alef"},
      {"", "_", " ", ""},
      {"x_y", "_", "__", "x__y"},  // the replacement is not searched again
  };
  for (const auto& c : cases)
    EXPECT_EQ(UserInterface::searchAndReplace(c.text, c.search, c.replacement), c.expected) << c.text;
}

TEST_F(KitTest, GetChildrenOfListsBottomFirst) {
  EXPECT_TRUE(UserInterface::getChildrenOf(*layer).empty());
  layer->addChild((*kit)[Ui::Hint]);
  layer->addChild((*kit)[Ui::Hint2]);
  layer->addChildAt(kit->textF, 0);
  const auto children = UserInterface::getChildrenOf(*layer);
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0], kit->textF);
  EXPECT_EQ(children[1], (*kit)[Ui::Hint]);
  EXPECT_EQ(children[2], (*kit)[Ui::Hint2]);
}

TEST_F(KitTest, ShuffleArrayOnEmptyAndOneEntryLists) {
  std::vector<std::string> empty;
  kit->ShuffleArray(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<std::string> one = {"Alef"};
  kit->ShuffleArray(one);
  EXPECT_EQ(one, std::vector<std::string>{"Alef"});
}

// Fisher-Yates from the end: j = floor(random * (i + 1)), swap j and i.
TEST_F(KitTest, ShuffleArrayFollowsTheRandomNumbers) {
  struct Case {
    std::vector<double> randoms;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // i = 2: j = 0 -> C B A; i = 1: j = 0 -> B C A; i = 0: j = 0.
      {{0.0, 0.0, 0.0}, {"B", "C", "A"}},
      // j = i every time: unchanged.
      {{0.99, 0.99, 0.5}, {"A", "B", "C"}},
      // i = 2: j = floor(0.5 * 3) = 1 -> A C B; i = 1: j = floor(0.3 * 2) = 0 -> C A B.
      {{0.5, 0.3, 0.7}, {"C", "A", "B"}},
  };
  for (const auto& c : cases) {
    p.system.randomValues.assign(c.randoms.begin(), c.randoms.end());
    std::vector<std::string> list = {"A", "B", "C"};
    kit->ShuffleArray(list);
    EXPECT_EQ(list, c.expected);
    EXPECT_TRUE(p.system.randomValues.empty());  // one number per position
  }
}

TEST_F(KitTest, ShuffleArrayKeepsEveryEntryAndReachesEveryOrder) {
  std::map<std::vector<int>, int> seen;
  for (int round = 0; round < 600; ++round) {
    std::vector<int> list = {1, 2, 3};
    kit->ShuffleArray(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_GT(count, 50);  // about 100 each
}

// Seconds 0: x stays 0, so a = 0 and b = i at every step.
TEST_F(KitTest, MixArrayWithSecondsZeroSwapsTheFirstEntryForward) {
  p.system.clockSeconds = 0;
  std::vector<std::string> list = {"A", "B", "C", "D"};
  kit->MixArray(list);
  // i = 0 swaps 0 with 0, i = 1 swaps 0 with 1 (B A C D), i = 2 swaps 0 with 2.
  EXPECT_EQ(list, (std::vector<std::string>{"C", "A", "B", "D"}));
}

// Seconds 30: x0 = 0.06. Step 0: x = 0.2256, a = 0; x = 0.69882, b = 0 + ceil(3 x) = 3.
// Step 1: x = 0.84188, a = 1; x = 0.53246, b = 1 + ceil(2 x) = 3.
// Step 2: x = 0.99579, a = ceil(2 x) = 2; x = 0.01679, b = 2 + ceil(x) = 3.
TEST_F(KitTest, MixArrayFollowsTheClockSeededSequence) {
  p.system.clockSeconds = 30;
  std::vector<std::string> list = {"A", "B", "C", "D"};
  kit->MixArray(list);
  EXPECT_EQ(list, (std::vector<std::string>{"D", "A", "B", "C"}));
}

TEST_F(KitTest, MixArrayStaysInsideTheList) {
  for (int seconds = 0; seconds < 60; ++seconds)
    for (int n = 0; n <= 40; ++n) {
      p.system.clockSeconds = seconds;
      std::vector<std::string> list;
      for (int i = 0; i < n; ++i) list.push_back(std::to_string(i));
      auto mixed = list;
      kit->MixArray(mixed);
      std::sort(mixed.begin(), mixed.end());
      std::sort(list.begin(), list.end());
      ASSERT_EQ(mixed, list) << seconds << " s, " << n << " entries";
    }
}

}  // namespace
}  // namespace lumeno::testing
