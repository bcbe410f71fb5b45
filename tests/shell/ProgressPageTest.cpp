// The progress page: what it says of each lesson for a record, what its
// plots show and against which guides, the reset that asks first, and the
// menu's marks of the lessons done and of the one to go on with.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shell/ProgressPage.h"
#include "shell/SceneFixture.h"
#include "shell/SceneMainMenu.h"
#include "support/RecordingLearner.h"

namespace lumeno::testing {
namespace {

// The start minute is the same for every run built here, so with two quizzes in one lesson it is
// their place in the vector that tells which one is the last.
ProgressRecord::QuizRun quiz(double seconds, std::vector<double> answers, int wrong = 0) {
  return ProgressRecord::QuizRun{"2027-01-05T16:20", seconds, wrong, std::move(answers)};
}

class ProgressPageTest : public SceneFixture {
 protected:
  // Members are built in the order they are declared, so the learner has taken `globals` before
  // the page is built from the same object, and it is destroyed after the page.
  RecordingLearner learner{globals, p};
  std::shared_ptr<ProgressPage> page = std::make_shared<ProgressPage>(globals);

  void SetUp() override {
    SceneFixture::SetUp();
    stage.addChild(page);
    page->fitTo(800, 480);
  }
  // Puts `record` in the learner's file and reads it, as a new run would.
  void keep(const ProgressRecord& record) {
    // The record goes through its file format and back, so a test sees what a later run would
    // read. A failed ASSERT leaves only this helper; the test that called it carries on.
    p.storage.files["progress.txt"] = record.format();
    learner.learners().load();
    ASSERT_TRUE(learner.record() == record) << "the fixture is a record the file can hold";
  }
  // Each lesson n has two entries: its heading at 2(n - 1) and its details right after. Lesson 7,
  // for example, has 12 and 13. An index past the end throws.
  std::string line(std::size_t i) { return page->lessonLines().at(i); }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(ProgressPageTest, EachLessonSaysItsStateAndItsOwnFigure) {
  ProgressRecord r;
  auto& l1 = *r.lesson(1);
  l1.finished = true;
  l1.opened = 3;
  l1.finishes = 2;
  l1.lastOpened = "2027-01-05T16:20";
  // The best time is the smaller of 95 and 61.4 seconds, shown as 1:01. The second quiz starts
  // with 20 answers of 1 s; the resize below adds only the 11 missing ones at 3 s, so the last
  // quiz differs clearly from the first, which has no answer within 1.6 s.
  l1.quizzes = {quiz(95, std::vector<double>(31, 2.0)), quiz(61.4, std::vector<double>(20, 1.0))};
  l1.quizzes[1].answerSeconds.resize(31, 3.0);  // 20 of 31 within 1.6 s
  r.lesson(2)->opened = 1;
  r.lesson(2)->lastOpened = "2027-02-11T08:00";
  // The better table comes second: 125 seconds is 2:05, so taking the first entry as the best
  // would show 2:10 and fail.
  r.lesson(2)->tables = {{"2027-02-11T08:00", 130}, {"2027-02-11T08:10", 125}};
  r.lesson(7)->opened = 2;
  r.lesson(7)->lastOpened = "2027-03-01T09:00";
  // One try and two tries over two words give the 1.5 tries a word expected below.
  r.lesson(7)->words = {{"2027-03-01T09:00", 1, "sea"}, {"2027-03-01T09:05", 2, "then"}};
  r.lesson(9)->opened = 1;
  r.lesson(9)->lastOpened = "2027-03-02T09:00";
  // Three places are found in Psalm 126 and there is no entry for Psalm 23, which must still be
  // listed, with 0 found.
  r.found[126] = {0, 1, 2};
  keep(r);
  page->open();
  ASSERT_TRUE(page->isOpen());
  ASSERT_EQ(page->lessonLines().size(), 18u);  // two lines a lesson
  EXPECT_EQ(line(0), "1  Letters: done");
  // A details entry can hold a line break of its own, so the count of 18 above is of entries and
  // not of lines on the screen.
  EXPECT_EQ(line(1), "opened 3 times, last on 5 Jan 2027, done 2 times\n2 quizzes, best 1:01; last: 20 of 31 within 1.6 s");
  EXPECT_EQ(line(2), "2  Alphabet order: begun");
  EXPECT_EQ(line(3), "opened 1 time, last on 11 Feb 2027\n2 tables, best 2:05");
  EXPECT_EQ(line(4), "3  Vowel marks: not yet");
  EXPECT_EQ(line(5), "not opened yet");
  EXPECT_EQ(line(13), "opened 2 times, last on 1 Mar 2027\n2 words built, 1.5 tries a word");
  EXPECT_TRUE(has(line(17), "Psalm 126 3 of 50")) << line(17);
  EXPECT_TRUE(has(line(17), "Psalm 23 0 of 57")) << line(17);
}

TEST_F(ProgressPageTest, ThePlotsShowTheTimesAgainstTheirGuidesAndSaySo) {
  ProgressRecord r;
  // The typical time is the middle one and not the mean: {1, 2, 9} gives 2 where the mean is 4,
  // and {1, 1, 3, 5} gives (1 + 3) / 2 = 2 where the mean is 2.5. One slow answer therefore does
  // not lift the plot.
  r.lesson(1)->quizzes = {quiz(120, {1, 2, 9}), quiz(60, {1, 1, 3, 5})};
  r.lesson(3)->quizzes = {quiz(50, {0.5})};
  // A quiz without answers still has a duration, and the plot of times needs it: each of its four
  // series must have at least one point.
  r.lesson(4)->quizzes = {quiz(90, {})};
  r.lesson(2)->tables = {{"2027-01-05T16:20", 300}};
  keep(r);
  page->open();
  ProgressPlot& finding = page->findingPlot();
  EXPECT_EQ(finding.pointsShown(0), 2u);  // lesson 1's two quizzes
  EXPECT_EQ(finding.pointsShown(1), 1u);
  const auto findingTexts = finding.texts();
  EXPECT_NE(std::find(findingTexts.begin(), findingTexts.end(), "1.6 s guide"), findingTexts.end());
  EXPECT_DOUBLE_EQ(finding.top(), 2.5) << "typical times 2 and 2, the guide 1.6";
  ProgressPlot& times = page->timesPlot();
  for (std::size_t s = 0; s < 4; ++s) EXPECT_GE(times.pointsShown(s), 1u) << s;
  // This plot counts in minutes. The longest time is the table's 300 seconds, or 5 minutes, and
  // the axis ends above it at 6; the quizzes reach 2 minutes at most.
  EXPECT_DOUBLE_EQ(times.top(), 6) << "5 minutes of the table";
  ProgressPlot& reading = page->readingPlot();
  // The record holds no reading, so the series is empty, yet the guides must be drawn and labelled
  // all the same.
  EXPECT_EQ(reading.pointsShown(0), 0u);
  const auto readingTexts = reading.texts();
  for (const char* guide : {"pre-1A", "grade 1", "grade 2"})
    EXPECT_NE(std::find(readingTexts.begin(), readingTexts.end(), guide), readingTexts.end()) << guide;
  // Each plot with a guide says in plain words that it is a guide.
  for (ProgressPlot* plot : {&finding, &reading}) {
    const auto texts = plot->texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
      return t.find("a guide, not a test") != std::string::npos;
    }));
  }
}

TEST_F(ProgressPageTest, AThousandQuizzesAreShownAsFortyPoints) {
  ProgressRecord r;
  // Only the plot condenses the runs. The record keeps all 1000, as the round trip in keep()
  // checks, and the details line still counts them all.
  for (int i = 0; i < 1000; ++i) r.lesson(1)->quizzes.push_back(quiz(60, std::vector<double>(31, 1.5)));
  keep(r);
  page->open();
  EXPECT_EQ(page->findingPlot().pointsShown(0), ProgressPlot::MaxPoints);
  EXPECT_TRUE(has(line(1), "1000 quizzes")) << line(1);
}

TEST_F(ProgressPageTest, ResetAsksFirstAndThenForgetsTheRecord) {
  learner.learners().progress().lessonOpened(3);
  page->open();
  EXPECT_EQ(line(4), "3  Vowel marks: begun");
  clickAt(centreOf(page->resetButton()));
  ASSERT_TRUE(page->confirm().isOpen());
  clickAt(centreOf(page->confirm().noButton()));
  // Answering no must leave the record as it was, so the one opening is still counted before the
  // reset is asked for a second time.
  EXPECT_EQ(learner.lesson(3).opened, 1);
  clickAt(centreOf(page->resetButton()));
  clickAt(centreOf(page->confirm().yesButton()));
  EXPECT_TRUE(learner.record().empty());
  // After a reset the file is still there and holds its header: the empty record is written out
  // and the file is not deleted. at() would throw if it were gone.
  EXPECT_NE(p.storage.files.at("progress.txt").find("lumeno-progress"), std::string::npos);
  EXPECT_EQ(line(4), "3  Vowel marks: not yet") << "the page shows the empty record";
  bool closed = false;
  // The callback refers to a local variable while the page belongs to the fixture and outlives it,
  // so the page has to be closed within this test.
  page->onClosed = [&] { closed = true; };
  clickAt(centreOf(page->closeButton()));
  EXPECT_FALSE(page->isOpen());
  EXPECT_TRUE(closed);
}

TEST_F(ProgressPageTest, DaysAndDurationsReadAsPeopleWriteThem) {
  EXPECT_EQ(ProgressPage::dayOf("2027-01-05T16:20"), "5 Jan 2027");
  EXPECT_EQ(ProgressPage::dayOf("2027-12-31T00:00"), "31 Dec 2027");
  EXPECT_EQ(ProgressPage::dayOf(""), "");
  struct Case {
    double seconds;
    const char* shown;
  };
  // Seconds are rounded before the form is chosen, so 59.6 becomes 60 and reads 1:00, never "60
  // s". Seconds after the colon take two digits: 725 is 12 times 60 plus 5, hence 12:05.
  for (const Case& c : {Case{0, "0 s"}, Case{48.4, "48 s"}, Case{59.6, "1:00"}, Case{95, "1:35"}, Case{725, "12:05"}})
    EXPECT_EQ(ProgressPage::duration(c.seconds), c.shown) << c.seconds;
}

// ---- The menu ----

class MenuProgressTest : public SceneFixture {
 protected:
  RecordingLearner learner{globals, p};
  std::shared_ptr<SceneMainMenu> menu;

  // The menu is built on the first call only; later calls put the same object back on the stage.
  // Its marks must therefore be brought up to date when it is shown again, not just when it is
  // built.
  void show() {
    if (!menu) menu = std::make_shared<SceneMainMenu>(globals);
    stage.addChild(menu);
    turn();
  }
  // `menu` still owns the scene after this, so a record can be changed while the menu is off the
  // stage and the next show() has to pick the change up.
  void hide() { stage.removeChild(menu.get()); }
  std::vector<int> marked() {
    std::vector<int> out;
    for (std::size_t i = 0; i < menu->doneMarks.size(); ++i)
      if (menu->doneMarks[i]->visible()) out.push_back(static_cast<int>(i) + 1);
    return out;
  }
  // The ring lies round the lesson's button.
  bool ringRound(int lesson) {
    if (!menu->goOnRing->visible()) return false;
    const Rect ring = menu->goOnRing->boundsIn(nullptr);
    const Rect button = menu->buttons[static_cast<std::size_t>(lesson - 1)]->boundsIn(nullptr);
    // Two opposite corners are enough for upright rectangles. Each is taken one pixel inside the
    // button, so an edge shared with the ring does not decide the result.
    return ring.contains({button.x + 1, button.y + 1}) &&
           ring.contains({button.x + button.width - 1, button.y + button.height - 1});
  }
};

TEST_F(MenuProgressTest, DoneLessonsAreMarkedAndTheFirstNotDoneIsRinged) {
  show();
  EXPECT_TRUE(marked().empty());
  EXPECT_TRUE(ringRound(1)) << "a new learner starts at lesson 1";
  hide();
  // Lesson 3 is left out on purpose: the ring must go to the first gap, not to lesson 5, which
  // follows the last lesson done.
  for (int n : {1, 2, 4}) learner.learners().progress().goalReached(n);
  show();
  EXPECT_EQ(marked(), (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(ringRound(3));
  EXPECT_EQ(menu->goOnLesson(), 3);
  hide();
  // Lessons 1, 2 and 4 reach their goal a second time here, which must do no harm: nine marks are
  // shown, one for each lesson.
  for (int n = 1; n <= 9; ++n) learner.learners().progress().goalReached(n);
  show();
  EXPECT_EQ(marked().size(), 9u);
  EXPECT_FALSE(menu->goOnRing->visible()) << "all done: nothing to go on with";
  EXPECT_EQ(menu->goOnLesson(), 0);
  // A press on a mark is a press on its button.
  clickAt(centreOf(*menu->doneMarks[0]));
  EXPECT_EQ(navigations, std::vector<int>{1});
}

// The focus ring of a lesson's button goes round its marks (the done mark
// on its corner, the ring with its "Go on here" tag), never across them.
TEST_F(MenuProgressTest, TheFocusRingGoesRoundTheMarksOfItsButton) {
  for (int n : {1, 2}) learner.learners().progress().goalReached(n);
  show();
  ASSERT_TRUE(ringRound(3));
  // Without a focus ring the result is false. The far corner is drawn in by half a pixel so that a
  // mark that ends exactly on the ring's edge still counts as held.
  const auto ringHolds = [this](const DisplayObject& mark) {
    const auto ring = stage.focusRing();
    const Rect r = mark.boundsIn(nullptr);
    return ring && ring->contains({r.x, r.y}) && ring->contains({r.right() - 0.5, r.bottom() - 0.5});
  };
  for (int lesson : {2, 3}) {
    SCOPED_TRACE(lesson);
    stage.setKeyFocus(menu->buttons[static_cast<std::size_t>(lesson - 1)].get());
    EXPECT_TRUE(ringHolds(*menu->buttons[static_cast<std::size_t>(lesson - 1)]));
    // Lessons 1 and 2 are done, so lesson 2's button has a done mark and lesson 3's has the go-on
    // ring. Each focus ring must take in its own button's mark and leave out the other's.
    EXPECT_EQ(ringHolds(*menu->doneMarks[1]), lesson == 2);
    EXPECT_EQ(ringHolds(*menu->goOnRing), lesson == 3);
  }
}

TEST_F(MenuProgressTest, TheProgressButtonOpensThePageOverTheMenuAndClosingItShowsTheMarksAgain) {
  learner.learners().progress().goalReached(1);
  show();
  EXPECT_EQ(marked(), std::vector<int>{1});
  clickAt(centreOf(*menu->comp[Ui::Progress_Btn]));
  ASSERT_TRUE(menu->progressPage->isOpen());
  ASSERT_EQ(menu->progressPage->parent(), menu.get());
  EXPECT_EQ(menu->progressPage->lessonLines().at(0), "1  Letters: done");
  // Nothing of the menu below answers while the page is open (lesson 5's
  // button lies under the page's list of lessons).
  clickAt(centreOf(*menu->buttons[4]));
  // The click on lesson 5's button must be stopped by the page, so no navigation is recorded.
  EXPECT_TRUE(navigations.empty());
  clickAt(centreOf(menu->progressPage->resetButton()));
  clickAt(centreOf(menu->progressPage->confirm().yesButton()));
  clickAt(centreOf(menu->progressPage->closeButton()));
  // Closing takes the page out of the menu, and the marks are read again without hiding and
  // showing the menu.
  EXPECT_EQ(menu->progressPage->parent(), nullptr);
  EXPECT_TRUE(marked().empty()) << "the reset record";
  EXPECT_TRUE(ringRound(1));
  // The page keeps to the window's size, as a lesson's layer does.
  p.window.widthValue = 1200;
  // The window changes while the page is closed, so the page has to take the new size when it
  // opens.
  p.window.heightValue = 600;
  clickAt(centreOf(*menu->comp[Ui::Progress_Btn]));
  const Rect content = menu->progressPage->content->boundsIn(nullptr);
  // The content keeps its shape of 800 by 480, a ratio of 0.6. Stretched to the 1200 by 600 window
  // it would have 0.5, which the tolerance of 0.03 rules out.
  EXPECT_NEAR(content.height / content.width, 480.0 / 800, 0.03);
  EXPECT_LE(content.x + content.width, 1200);
}

// ---- More than one learner ----

TEST_F(MenuProgressTest, WithTwoLearnersTheMenuAsksWhoIsLearningAndEachHasTheirOwn) {
  // The goal is reached before Noam is added, so it belongs to learner 1 and must show again only
  // when that learner is chosen at the end.
  learner.learners().progress().goalReached(1);
  ASSERT_TRUE(learner.learners().add("Noam"));
  p.storage.files["dialect-2.ini"] = "A";
  show();
  ASSERT_EQ(menu->learnerChooser->parent(), menu.get());
  ASSERT_TRUE(menu->learnerChooser->isOpen());
  ASSERT_NE(menu->learnerChooser->buttonOf(1), nullptr);
  EXPECT_EQ(menu->learnerChooser->buttonOf(1)->label(), "Learner 1 (now)");
  clickAt(centreOf(*menu->buttons[0]));
  EXPECT_TRUE(navigations.empty()) << "the question comes first";
  clickAt(centreOf(*menu->learnerChooser->buttonOf(2)));
  EXPECT_EQ(menu->learnerChooser->parent(), nullptr);
  EXPECT_EQ(learner.learners().current().id, 2);
  EXPECT_EQ(globals.dialect, "A") << "Noam's own reading";
  EXPECT_TRUE(marked().empty()) << "Noam's own record";
  EXPECT_EQ(menu->learnerLayer->parent(), menu.get());
  EXPECT_EQ(menu->learnerButton->label(), "Learning: Noam");
  // What the lessons tell goes to Noam's record.
  globals.progress().lessonOpened(4);
  // The file is checked right after the lesson is opened, so the change must be saved at once and
  // under the learner's own number.
  EXPECT_NE(p.storage.files.at("progress-2.txt").find("lesson 4 "), std::string::npos);
  clickAt(centreOf(*menu->learnerButton));
  ASSERT_TRUE(menu->learnerChooser->isOpen());
  clickAt(centreOf(*menu->learnerChooser->buttonOf(1)));
  EXPECT_EQ(marked(), std::vector<int>{1});
  EXPECT_EQ(globals.dialect, "S");
  hide();
  show();
  EXPECT_EQ(menu->learnerChooser->parent(), nullptr) << "asked once a run";
}

TEST_F(MenuProgressTest, ALearnerAddedOnTheProgressPageIsAskedForAtOnce) {
  show();
  EXPECT_EQ(menu->learnerLayer->parent(), nullptr) << "one learner: nothing to choose";
  clickAt(centreOf(*menu->comp[Ui::Progress_Btn]));
  ProgressPage& page = *menu->progressPage;
  EXPECT_EQ(page.title(), "Progress");
  clickAt(centreOf(page.addButton()));
  AddLearnerForm& form = page.addForm();
  ASSERT_TRUE(form.isOpen());
  EXPECT_TRUE(form.asksFirstName()) << "the learner so far has no name yet";
  EXPECT_EQ(stage.focus(), &form.firstName());
  form.firstName().setText("Dana");
  form.newName().setText("dana");
  clickAt(centreOf(form.addButton()));
  // The names differ only in their capital letter, which does not make them two names. The refusal
  // also leaves the list at one learner.
  EXPECT_EQ(form.problem(), "The two learners need names of their own.");
  EXPECT_EQ(learner.learners().all().size(), 1u);
  form.newName().setText("Noam");
  clickAt(centreOf(form.addButton()));
  // A successful addition closes the page and brings up the chooser in one step, with nothing more
  // to press.
  EXPECT_FALSE(page.isOpen());
  ASSERT_TRUE(menu->learnerChooser->isOpen());
  EXPECT_EQ(menu->learnerChooser->buttonOf(1)->label(), "Dana (now)");
  clickAt(centreOf(*menu->learnerChooser->buttonOf(2)));
  clickAt(centreOf(*menu->comp[Ui::Progress_Btn]));
  EXPECT_EQ(page.title(), "Progress of Noam");
  // The even entries are the nine headings, so this checks that a new learner starts with no
  // lesson begun.
  for (std::size_t i = 0; i < 18; i += 2) EXPECT_TRUE(page.lessonLines()[i].ends_with(": not yet")) << i;
  // Cancel keeps everything.
  clickAt(centreOf(page.addButton()));
  // The first learner was named Dana by the earlier addition, so the form now asks only for the
  // new name.
  EXPECT_FALSE(form.asksFirstName());
  form.newName().setText("Tal");
  clickAt(centreOf(form.cancelButton()));
  EXPECT_FALSE(form.isOpen());
  EXPECT_EQ(learner.learners().all().size(), 2u);
}

TEST_F(MenuProgressTest, ARefusedAdditionKeepsNeitherNameAndWhatWasSaidGoesWithTheNextKey) {
  struct Case {
    std::string first, added, problem;
  };
  const std::string tooLong(Learners::MaxNameBytes + 1, 'a');
  // Names are compared without outer spaces or letter case, so " DANA " equals "Dana" and three
  // spaces count as no name. In the last case the new name is fine and the first is not; the
  // message says which one is meant, and Noam must not be kept either.
  const std::vector<Case> cases = {
      {"Dana", "dana", "The two learners need names of their own."},
      {"Dana", " DANA ", "The two learners need names of their own."},
      {"Dana", "", "Type the learner's name first."},
      {"Dana", "   ", "Type the learner's name first."},
      {"Dana", tooLong, "That name is too long: 40 letters at most."},
      {tooLong, "Noam", "The learner so far: That name is too long: 40 letters at most."},
  };
  show();
  clickAt(centreOf(*menu->comp[Ui::Progress_Btn]));
  ProgressPage& page = *menu->progressPage;
  // The cases share one menu and one page, so each relies on the one before having kept nothing
  // and on Cancel having closed the form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.added);
    clickAt(centreOf(page.addButton()));
    AddLearnerForm& form = page.addForm();
    ASSERT_TRUE(form.isOpen());
    form.firstName().setText(c.first);
    form.newName().setText(c.added);
    clickAt(centreOf(form.addButton()));
    EXPECT_EQ(form.problem(), c.problem);
    EXPECT_TRUE(form.isOpen());
    EXPECT_TRUE(form.asksFirstName()) << "the first name was not taken, so it is still asked";
    ASSERT_EQ(learner.learners().all().size(), 1u);
    EXPECT_EQ(learner.learners().all().front().name, "") << "nothing is kept";
    // count() looks without adding an entry, as the index operator would, so it shows that a
    // refused addition writes no file at all.
    EXPECT_EQ(p.storage.files.count("learners.txt"), 0u);
    // The learner types again: the old reason is no longer true, so it goes.
    form.newName().handleTextInput("x");
    EXPECT_EQ(form.problem(), "");
    clickAt(centreOf(form.cancelButton()));
  }
  // Right names: both are kept.
  clickAt(centreOf(page.addButton()));
  page.addForm().firstName().setText("Dana");
  page.addForm().newName().setText("Noam");
  clickAt(centreOf(page.addForm().addButton()));
  // After six refusals the same form must still accept good names. The learner so far stays first
  // in the list and the new one comes last.
  ASSERT_EQ(learner.learners().all().size(), 2u);
  EXPECT_EQ(learner.learners().all().front().name, "Dana");
  EXPECT_EQ(learner.learners().all().back().name, "Noam");
}

}  // namespace
}  // namespace lumeno::testing
