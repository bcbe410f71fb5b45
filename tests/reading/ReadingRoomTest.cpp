// The reading room on the test backends: the page laid out at three window
// sizes (lines, right-to-left order, the syllable boxes), a word pressed,
// held and dragged, play and pause with the lit syllable, the marks drawn
// from the engine's reading, the own text with its notices, and timed
// reading into the progress record. The test rasterizer measures each code
// point as half the letter size, so the layout is plain arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/Learners.h"
#include "content/ReadingLibrary.h"
#include "reading/ReadingRoom.h"
#include "shell/SceneFixture.h"
#include "speech/CodePoints.h"

namespace lumeno::testing {
namespace {

using platform::Key;
using platform::PointerAction;

// ba-ra (6 code points), shalom (7), kol (4), az (3), hin-ne (6).
const std::string Text = utf8("05D1 05BC 05B8 05E8 05B8 05D0 0020 05E9 05C1 05B8 05DC 05D5 05B9 05DD 0020 05DB 05BC 05B8 05DC 0020 05D0 05B8 05D6 0020 05D4 05B4 05E0 05BC 05B5 05D4");
const std::vector<int> CodePoints = {6, 7, 4, 3, 6};

class ReadingRoomTest : public SceneFixture {
 protected:
  // The test delivers every load (SceneFixture's button clicks wait too).
  ReadingRoomTest() { p.sound.manualLoads = true; }

  std::shared_ptr<ReadingRoom> room;

  void show(int width = 800, int height = 480) {
    p.window.widthValue = width;
    p.window.heightValue = height;
    if (!room) room = std::make_shared<ReadingRoom>(globals);
    stage.addChild(room);
    turn();
    stage.onResize(width, height);
  }
  void showOwn(const std::string& text) {
    show();
    room->showOwnText(text);
  }
  // The recording the room's speech loads or plays now.
  platform::testing::FakeSound& speechSound() {
    return static_cast<platform::testing::FakeSound&>(*room->speech.soundClip);
  }
  // Every recording of the room's speech loads and ends at once, until the
  // queue runs out; the syllables' recordings loaded so far, in order.
  std::vector<std::string> playToTheEnd() {
    for (int guard = 0; guard < 500 && room->speech.is_Playing; ++guard) {
      if (speechSound().state() == platform::Sound::State::Loading)
        speechSound().completeLoad();
      else
        static_cast<platform::testing::FakeChannel&>(*room->speech.sndChannel).finish();
    }
    frames(1);
    return syllablesLoaded();
  }
  std::vector<std::string> syllablesLoaded() const {
    std::vector<std::string> out;
    for (const auto& load : p.sound.loads)
      if (load->path.find("ABSounds") != std::string::npos) out.push_back(load->path);
    return out;
  }
  void key(Key k) { stage.onKey(platform::KeyEvent{k, true, false, false}); }
};

TEST_F(ReadingRoomTest, LinesBreakBetweenWordsRightToLeftWithSyllableBoxesAtEachSize) {
  const struct {
    int width, height;
    double letterSize;
    std::vector<std::vector<std::size_t>> lines;
  } cases[] = {
      {800, 480, 52, {{0, 1, 2, 3}, {4}}},
      {1280, 800, 65, {{0, 1, 2, 3, 4}}},  // grows no more than 1.25 times
      {300, 480, 28, {{0, 1, 2}, {3, 4}}},  // never below 28 pixels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    show(c.width, c.height);
    room->showOwnText(Text);
    ReadingPage& page = *room->page;
    EXPECT_EQ(page.letterSize(), c.letterSize);
    const PageLayout::Result& layout = page.layout();
    std::vector<std::vector<std::size_t>> lines;
    for (const auto& line : layout.lines) {
      lines.emplace_back();
      for (std::size_t w = line.first; w < line.end; ++w) lines.back().push_back(w);
    }
    EXPECT_EQ(lines, c.lines);
    const double unit = c.letterSize / 2, margin = c.letterSize / 2, gap = 0.38 * c.letterSize;
    const Rect area = page.area();
    for (const auto& line : c.lines) {
      // The first word of a line stands against the right margin, each next
      // one a gap to the left of the one before.
      double right = area.right() - margin;
      for (const std::size_t w : line) {
        const Rect box = page.wordBox(w);
        EXPECT_NEAR(box.right(), right, 1e-6) << w;
        EXPECT_NEAR(box.width, CodePoints[w] * unit, 1e-6) << w;
        right = box.x - gap;
      }
    }
    // ba-ra: ba is the bet, its dagesh and qamats (three code points) at the
    // right; ra the resh and its qamats to its left; the alef is silent.
    const Rect word = page.wordBox(0);
    const Rect ba = page.syllableBox(0, 0), ra = page.syllableBox(0, 1);
    EXPECT_NEAR(ba.right(), word.right(), 1e-6);
    EXPECT_NEAR(ba.width, 3 * unit, 1e-6);
    EXPECT_NEAR(ra.right(), ba.x, 1e-6);
    EXPECT_NEAR(ra.width, 2 * unit, 1e-6);
    EXPECT_EQ(ba.y, word.y);
    EXPECT_EQ(ba.height, word.height);
    // Every control inside the window.
    for (const auto& control : {room->comp[Ui::HomeMenu_Btn], room->comp[Ui::ReadTexts_Btn], room->comp[Ui::ReadOwn_Btn],
                                room->comp[Ui::ReadPlay_Btn], room->comp[Ui::ReadBefore_Btn], room->comp[Ui::ReadAfter_Btn],
                                room->comp[Ui::ReadSlow_Btn], room->comp[Ui::ReadMarksOn_Btn], room->comp[Ui::ReadTimed_Btn]}) {
      const Rect r = control->boundsIn(nullptr);
      EXPECT_GE(r.x, 0) << control->name();
      EXPECT_LE(r.right(), c.width) << control->name();
      EXPECT_LE(r.bottom(), c.height) << control->name();
    }
    stage.removeChild(room.get());
  }
}

TEST_F(ReadingRoomTest, APressedWordIsReadAHeldOneSaysWhyADragScrolls) {
  showOwn(Text);
  ReadingPage& page = *room->page;
  const Rect box = page.wordBox(1);
  const Point at{box.x + box.width / 2, box.y + box.height / 2};
  clickAt(at);
  EXPECT_EQ(playToTheEnd(), (std::vector<std::string>{"sounds/ABSounds2/S/22-shin-ah.mp3",
                                                      "sounds/ABSounds2/S/12-lamed-oh.mp3",
                                                      "sounds/ABSounds2/S/13-mem.mp3"}));

  // Held: why, and nothing read at the release.
  const std::size_t loads = syllablesLoaded().size();
  const Rect kol = page.wordBox(2);
  const Point held{kol.x + kol.width / 2, kol.y + kol.height / 2};
  pointer(PointerAction::Down, held);
  frames(ReadingRoom::HoldFrames + 1);
  EXPECT_TRUE(room->whyPanel->visible());
  EXPECT_EQ(room->whyText->text(), "This word is kol: its qamats is read o, not a");
  pointer(PointerAction::Up, held);
  EXPECT_EQ(syllablesLoaded().size(), loads);
  // A word read as written says so.
  clickAt(Point{5, 5});  // closes it
  EXPECT_FALSE(room->whyPanel->visible());
  room->showWhy(1);
  EXPECT_EQ(room->whyText->text(), "This word is read as it is written, letter by letter.");

  // A long text scrolls by dragging, and the drag reads nothing.
  room->closePanels();
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += Text + "\n";
  room->showOwnText(longText);
  ASSERT_GT(page.maxScroll(), 100);
  const Rect first = page.wordBox(0);
  const Point start{first.x + 5, first.y + 40};
  pointer(PointerAction::Down, start);
  pointer(PointerAction::Move, Point{start.x, start.y - 60});
  pointer(PointerAction::Up, Point{start.x, start.y - 60});
  EXPECT_DOUBLE_EQ(page.scroll(), 60);
  EXPECT_EQ(syllablesLoaded().size(), loads);
  key(Key::Down);
  EXPECT_DOUBLE_EQ(page.scroll(), 60 + page.lineStep());
}

TEST_F(ReadingRoomTest, PlayLightsTheSyllableThatSoundsAndPauseKeepsItLit) {
  showOwn(Text);
  clickAt(centreOf(*room->comp[Ui::ReadPlay_Btn]));
  EXPECT_TRUE(room->session.playing());
  EXPECT_FALSE(room->comp[Ui::ReadPlay_Btn]->visible());
  EXPECT_TRUE(room->comp[Ui::ReadPause_Btn]->visible());
  speechSound().completeLoad();
  static_cast<platform::testing::FakeChannel&>(*room->speech.sndChannel).finish();
  speechSound().completeLoad();  // ra sounds
  ASSERT_TRUE(room->session.lit());
  EXPECT_EQ(*room->session.lit(), (ReadingSession::Lit{0, 1}));
  // The page draws the box behind ra's letters.
  p.renderer2D.calls.clear();
  frames(1);
  const Rect ra = room->page->syllableBox(0, 1);
  const bool drawn = std::any_of(p.renderer2D.calls.begin(), p.renderer2D.calls.end(), [&](const auto& call) {
    return call.kind == platform::testing::FakeRenderer2D::Call::Kind::Rect && call.rgb == ReadingPage::LitBox &&
           call.x <= ra.x && call.x + call.width >= ra.right() && call.y == ra.y;
  });
  EXPECT_TRUE(drawn);
  clickAt(centreOf(*room->comp[Ui::ReadPause_Btn]));
  EXPECT_FALSE(room->session.playing());
  EXPECT_TRUE(room->comp[Ui::ReadPlay_Btn]->visible());
  frames(1);
  p.renderer2D.calls.clear();
  frames(1);
  // At rest, the frame is the same as the last: nothing is drawn again.
  EXPECT_TRUE(p.renderer2D.calls.empty());
  stage.invalidate();
  frames(1);
  EXPECT_TRUE(std::any_of(p.renderer2D.calls.begin(), p.renderer2D.calls.end(),
                          [](const auto& call) { return call.rgb == ReadingPage::LitBox; }));
}

TEST_F(ReadingRoomTest, TheMarksAreTheEnginesSoundedShevasDrawnWithTheirLetters) {
  // ko-te-vim: the sheva under the tav is sounded.
  showOwn(utf8("05DB 05BC 05D5 05B9 05EA 05B0 05D1 05B4 05D9 05DD"));
  clickAt(centreOf(*room->comp[Ui::ReadMarksOn_Btn]));
  EXPECT_TRUE(room->marking);
  EXPECT_TRUE(room->comp[Ui::ReadMarksOff_Btn]->visible());
  p.text.rendered.clear();
  frames(1);
  const std::string word = utf8("05DB 05BC 05D5 05B9 05EA 05B0 05D1 05B4 05D9 05DD");
  bool marked = false, label = false;
  for (const auto& r : p.text.rendered) {
    if (r.text == word) {
      ASSERT_EQ(r.marks.size(), 1u);
      EXPECT_EQ(word.substr(r.marks[0].begin, r.marks[0].end - r.marks[0].begin), "\u05B0");
      EXPECT_EQ(r.marks[0].rgb, ReadingPage::ShevaMark);
      marked = true;
    }
    if (r.text == "e" && r.rgb == ReadingPage::ShevaMark) label = true;
  }
  EXPECT_TRUE(marked);
  EXPECT_TRUE(label);
  // Off again: the word is drawn plain.
  clickAt(centreOf(*room->comp[Ui::ReadMarksOff_Btn]));
  p.text.rendered.clear();
  frames(1);
  for (const auto& r : p.text.rendered) EXPECT_TRUE(r.marks.empty()) << r.text;
}

TEST_F(ReadingRoomTest, TheOwnTextIsPutInOrderAndWhatCannotBeReadIsSaid) {
  show();
  clickAt(centreOf(*room->comp[Ui::ReadOwn_Btn]));
  ASSERT_TRUE(room->ownPanel->visible());
  EXPECT_EQ(stage.focus(), room->ownInput.get());
  // Pasted in Unicode's canonical order (qamats before the shin dot), with a
  // Latin word.
  p.window.clipboard = utf8("05E9 05B8 05C1 05DC 05D5 05B9 05DD") + " hello";
  clickAt(centreOf(*room->comp[Ui::ReadPaste_Btn]));
  EXPECT_EQ(room->ownInput->text(), p.window.clipboard);
  clickAt(centreOf(*room->comp[Ui::ReadThis_Btn]));
  EXPECT_FALSE(room->ownPanel->visible());
  ASSERT_EQ(room->pageText()->words().size(), 2u);
  EXPECT_EQ(room->pageText()->words()[0].text, utf8("05E9 05C1 05B8 05DC 05D5 05B9 05DD"));
  EXPECT_FALSE(room->pageText()->words()[1].readable());
  EXPECT_EQ(room->title->text(), "My text");
  EXPECT_NE(room->notice->text().find("Words in grey are not in Hebrew letters"), std::string::npos);
  // The grey word is shown in grey, and Play reads the Hebrew only.
  p.text.rendered.clear();
  frames(1);
  EXPECT_TRUE(std::any_of(p.text.rendered.begin(), p.text.rendered.end(),
                          [](const auto& r) { return r.text == "hello" && r.rgb == ReadingPage::Grey; }));
  clickAt(centreOf(*room->comp[Ui::ReadPlay_Btn]));
  EXPECT_EQ(playToTheEnd(), (std::vector<std::string>{"sounds/ABSounds2/S/22-shin-ah.mp3",
                                                      "sounds/ABSounds2/S/12-lamed-oh.mp3",
                                                      "sounds/ABSounds2/S/13-mem.mp3"}));
}

TEST_F(ReadingRoomTest, TimedReadingGivesWordsAMinuteToTheProgressRecord) {
  Learners learners(p.storage, p.system);
  learners.load();
  globals.learners = &learners;
  show();
  ASSERT_EQ(room->pageText()->words().size(), ReadingLibrary::builtIn()[0].wordCount());
  room->showOwnText(Text);
  clickAt(centreOf(*room->comp[Ui::ReadTimed_Btn]));
  EXPECT_TRUE(room->timed.running());
  EXPECT_TRUE(room->comp[Ui::ReadStop_Btn]->visible());
  // A second a word, tapping the page for three and pressing Space for two;
  // the fourth takes five seconds.
  const Rect area = room->page->area();
  const Point anywhere{area.x + 10, area.bottom() - 10};
  for (int w = 0; w < 5; ++w) {
    frames(w == 3 ? 300 : 60);
    if (w % 2 == 0)
      clickAt(anywhere);
    else
      key(Key::Space);
  }
  EXPECT_FALSE(room->timed.running());
  ASSERT_TRUE(room->timed.result());
  EXPECT_EQ(room->timed.result()->slowWords, std::vector<std::size_t>{3});
  EXPECT_NE(room->notice->text().find("33 words a minute (5 words in 9 s). 1 word took much longer"),
            std::string::npos)
      << room->notice->text();
  ASSERT_EQ(learners.record().readings.size(), 1u);
  EXPECT_EQ(learners.record().readings[0].textId, "own");
  EXPECT_NEAR(learners.record().readings[0].wordsPerMinute, 5 * 60 / 9.0, 0.05);  // the record keeps a tenth
  // Nothing was read aloud meanwhile.
  EXPECT_TRUE(syllablesLoaded().empty());
}

TEST_F(ReadingRoomTest, TheLibraryOpensAndChoosesAText) {
  show();
  EXPECT_EQ(room->title->text(), "Psalm 126");
  clickAt(centreOf(*room->comp[Ui::ReadTexts_Btn]));
  ASSERT_TRUE(room->libraryPanel->visible());
  ASSERT_EQ(room->libraryRows.size(), 8u);
  clickAt(centreOf(*room->libraryRows[2]));
  EXPECT_FALSE(room->libraryPanel->visible());
  EXPECT_EQ(room->title->text(), "Psalm 121");
  EXPECT_EQ(room->source->text(), "Westminster Leningrad Codex (public domain)");
  EXPECT_EQ(ReadingRoom::textId("Psalm 121"), "psalm121");
  EXPECT_EQ(ReadingRoom::textId("Shema (Deuteronomy 6:4-9)"), "shema");
  // Home leaves for the menu, silent.
  clickAt(centreOf(*room->comp[Ui::HomeMenu_Btn]));
  EXPECT_EQ(navigations, std::vector<int>{0});
  EXPECT_FALSE(room->speech.is_Playing);
}

// Tab reaches every control of the room in the bars' order (of each pair
// the one shown) and Enter works it: the own text is typed and read, timed
// reading starts, and Space then marks a word read, since the control that
// started it gave way to its Stop.
TEST_F(ReadingRoomTest, TabReachesEveryControlAndEnterWorksIt) {
  show();
  EXPECT_EQ(tabWalk(10), (std::vector<std::string>{"HomeMenu_Btn", "ReadTexts_Btn", "ReadOwn_Btn", "ReadPlay_Btn",
                                                   "ReadBefore_Btn", "ReadAfter_Btn", "ReadSlow_Btn",
                                                   "ReadMarksOn_Btn", "ReadTimed_Btn", "HomeMenu_Btn"}));
  tabWalk(2);
  ASSERT_EQ(focusName(), "ReadOwn_Btn");
  tapKey(Key::Enter);
  ASSERT_TRUE(room->ownPanel->visible());
  ASSERT_EQ(stage.focus(), room->ownInput.get());
  stage.onTextInput(Text);
  EXPECT_EQ(tabWalk(3), (std::vector<std::string>{"ReadPaste_Btn", "ReadThis_Btn", "ReadClose_Btn"}));
  tabWalk(1, true);
  ASSERT_EQ(focusName(), "ReadThis_Btn");
  tapKey(Key::Enter);
  EXPECT_FALSE(room->ownPanel->visible());
  EXPECT_EQ(room->title->text(), "My text");
  ASSERT_EQ(room->pageText()->words().size(), CodePoints.size());
  EXPECT_EQ(focusName(), "ReadOwn_Btn") << "the keys go on from the button that opened the panel";
  // The library: a text chosen, or Escape, and the keys go on from Texts.
  for (const Key closing : {Key::Enter, Key::Escape}) {
    tabWalk(1, true);
    ASSERT_EQ(focusName(), "ReadTexts_Btn");
    tapKey(Key::Enter);
    ASSERT_TRUE(room->libraryPanel->visible());
    for (int i = 0; i < 20 && focusName().rfind("libraryRow", 0) != 0; ++i) tabWalk(1);
    ASSERT_EQ(focusName().rfind("libraryRow", 0), 0u) << focusName();
    tapKey(closing);
    EXPECT_FALSE(room->libraryPanel->visible());
    EXPECT_EQ(focusName(), "ReadTexts_Btn");
    tabWalk(1);
  }
  room->showOwnText(Text);

  for (int i = 0; i < 12 && focusName() != "ReadTimed_Btn"; ++i) tabWalk(1);
  ASSERT_EQ(focusName(), "ReadTimed_Btn");
  tapKey(Key::Enter);
  ASSERT_TRUE(room->timed.running());
  for (std::size_t w = 0; w < CodePoints.size(); ++w) {
    frames(60);
    key(Key::Space);
  }
  EXPECT_FALSE(room->timed.running());
  EXPECT_TRUE(room->timed.result());
}

TEST_F(ReadingRoomTest, ASwitchedReadingIsReadAtTheNextVisit) {
  show();
  EXPECT_EQ(room->pageText()->words()[0].syllables[0].file, "sounds/ABSounds2/S/22-shin-ih.mp3");
  stage.removeChild(room.get());
  globals.dialect = "A";
  show();
  EXPECT_EQ(room->pageText()->words()[0].syllables[0].file, "sounds/ABSounds2/A/a_shin-chirik.mp3");
}

}  // namespace
}  // namespace lumeno::testing
