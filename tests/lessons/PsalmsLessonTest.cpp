// Lesson 9, the psalms: the word boards, picking every cell, asking and
// answering, each psalm's own progress across switches, the ending after
// both, the letter style, and boards that the content cannot make.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "display/TextField.h"
#include "content/LessonContent.h"
#include "lessons/PsalmsLesson.h"
#include "support/Contrast.h"
#include "support/RecordingLearner.h"

namespace lumeno::testing {
namespace {

using Psalm = PsalmsLesson::Psalm;
using Paths = std::vector<std::string>;

// Word picture i is a 2 x 2 picture of the colour 0xFF000000 + i, so a
// texture tells which picture it was made from.
std::shared_ptr<WordPictureList> numberedPictures(std::size_t count) {
  auto list = std::make_shared<WordPictureList>();
  // The picture number sits in the low colour bits, so the alpha byte stays 0xFF for counts far
  // above what the lesson needs.
  for (std::size_t i = 0; i < count; ++i) {
    auto picture = std::make_shared<platform::Picture>(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) picture->setPixel32(x, y, 0xFF000000u + static_cast<std::uint32_t>(i));
    list->push_back(picture);
  }
  return list;
}

std::string lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the step through unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Puts a PsalmsLesson on the stage and plays it through presses at the points where its blocks are
// drawn. The expected recording lists are built here by request() and praise() from the word
// asked, so tests need not know the shuffled order. State is read from two sides: the blocks on
// the board (lockedSlots) and the lesson's own marks for a psalm (foundSlots), which exist for the
// psalm not shown as well.
class Lesson9Test : public BoardFixture {
 protected:
  // Must stay above lesson: members are initialised in the order they are declared, and make()
  // reads content.
  LessonContent content = LessonContent::builtIn();
  std::shared_ptr<PsalmsLesson> lesson = make(content.psalm126, content.psalm23);

  std::shared_ptr<PsalmsLesson> make(PsalmTable a, PsalmTable b) {
    // Two pictures per word: word m has its block letters at 2m and its script letters at 2m + 1,
    // so word 5 uses pictures 10 and 11.
    return StandaloneLesson::create<PsalmsLesson>(globals, numberedPictures(2 * content.MergedArrays.size()),
                                                  content.MergedArrays, std::move(a), std::move(b));
  }
  void SetUp() override {
    BoardFixture::SetUp();
    // The speech recordings are left out on purpose. A list given to the reader then runs out at
    // once, and tests need not wait for praise to end before the next answer.
    recordings({"sounds/s3.mp3", "sounds/click.mp3", "sounds/clickerx.mp3"});
  }
  void enter() {
    stage.addChild(lesson);
    settle();
  }
  UserInterface& comp() { return lesson->comp; }
  std::vector<std::shared_ptr<render::Object3D>>& objects() { return lesson->objects(); }

  std::string gloss(int m) const {
    // An entry holds the gloss up to its first dot. Without a dot, find gives npos and the whole
    // entry is the gloss.
    const std::string& entry = content.MergedArrays[static_cast<std::size_t>(m)];
    return entry.substr(0, entry.find('.'));
  }
  // The last list the lesson's reader was given.
  Paths spoken() {
    // Gives a copy of the front list and removes nothing, so a test may read the same list twice.
    // An empty queue gives an empty list.
    const auto& queue = lesson->TextReader.SoundsBuffer;
    return queue.empty() ? Paths{} : queue.front();
  }
  // The recordings loaded from `from` on, other than clicks and music.
  Paths speechLoadedSince(std::size_t from) {
    // The caller notes loads.size() before acting and passes it as `from`. The click sounds and
    // the music are left out because they come with presses and switches even when nothing is
    // said.
    Paths found;
    for (std::size_t i = from; i < p.sound.loads.size(); ++i) {
      const std::string& path = p.sound.loads[i]->path;
      if (path != "sounds/clickerx.mp3" && path != "sounds/click.mp3" && path != PsalmsLesson::Music)
        found.push_back(path);
    }
    return found;
  }
  int clickSounds() {
    // Counts from the start of the test, so tests compare it with a number taken before the press.
    // The comparison adds 1 or 0.
    int n = 0;
    for (const auto& load : p.sound.loads) n += load->path == "sounds/clickerx.mp3";
    return n;
  }
  std::string asked() {
    // Empty when the lesson asks nothing, as in a finished psalm or one without words.
    const auto q = lesson->currentQuestion();
    return q ? *q : "";
  }
  // The Hebrew word of `gloss` in the reading chosen; a pause stands on
  // either side of it wherever it meets English.
  std::string hebrew(const std::string& gloss) const {
    // For the gloss "Zion" this gives sounds/A/zion2.mp3 in dialect A and sounds/zion2.mp3 in any
    // other. The 2 marks the Hebrew word; the same name without it is the English meaning.
    return (globals.dialect == "A" ? "sounds/A/" : "sounds/") + lower(gloss) + "2.mp3";
  }
  Paths request(const std::string& word) {
    return {"sounds/drums.mp3", "sounds/find_the_word.mp3", "sounds/pause.mp3", hebrew(word)};
  }
  Paths praise(const std::string& word) {
    // Ends with the drums that open the next request. A test that expects the next question
    // therefore adds just the prompt, the pause and the word, and a psalm's last word has its
    // final entry replaced.
    return {"sounds/thats_wright2.mp3", "sounds/drums.mp3", "sounds/the_word.mp3", "sounds/pause.mp3", hebrew(word),
            "sounds/pause.mp3", "sounds/means.mp3", "sounds/" + lower(word) + ".mp3", "sounds/drums.mp3"};
  }

  // Presses and releases the block, then lets a frame go by (a finished
  // psalm moves on to the other at the frame after its praise ends).
  void tap(const render::Object3D& block) {
    // Worked out once, before the press, because a pressed block changes its look and the release
    // must land on the same spot.
    const Point at = faceCentre(*lesson, block);
    move(at);
    press(at);
    release(at);
    settle();
    frames(1);
  }
  std::shared_ptr<render::Object3D> unfound(const std::string& name, const render::Object3D* besides = nullptr) {
    // Takes the first match in board order. `besides` leaves one block out, which is how a second
    // cell with the same word is found; nullptr means there is none.
    for (std::size_t i = 1; i < objects().size(); ++i)
      if (objects()[i]->Name == name && !objects()[i]->Locked && objects()[i].get() != besides) return objects()[i];
    return nullptr;
  }
  std::shared_ptr<render::Object3D> someBlockOtherThan(const std::string& name) {
    // Found blocks are skipped, since a press on one is ignored and would not count as a wrong
    // answer.
    for (std::size_t i = 1; i < objects().size(); ++i)
      if (objects()[i]->Name != name && !objects()[i]->Locked) return objects()[i];
    return nullptr;
  }
  // Finds the asked word on the board and presses its block.
  void answer() {
    // Kept as a copy, because after the tap asked() already names the next word.
    const std::string word = asked();
    ASSERT_FALSE(word.empty()) << "nothing is asked";
    const auto block = unfound(word);
    ASSERT_TRUE(block) << "no unfound block of " << word;
    tap(*block);
  }
  void answer(int times) {
    // An ASSERT leaves only the function it stands in, so the loop itself has to notice the
    // failure and stop.
    for (int i = 0; i < times && !HasFatalFailure(); ++i) answer();
  }
  void clickButton(const DisplayObject& control) {
    clickAt(centreOf(control));
    settle();
    frames(40);  // no double click with what follows
  }
  std::uint32_t pictureShown(const render::Object3D& block) {
    // Undoes numberedPictures: a first pixel of 0xFF000007 means picture 7. A texture that is not
    // in the context makes at() throw instead of giving a wrong number.
    return context()->textures.at(block.texture).picture.getPixel32(0, 0) - 0xFF000000u;
  }
  // The usual block colour, and whether a colour is far from it (a found
  // word's, or a verdict's while it shows).
  static glm::dvec4 usual() { return render::Object3D::getColorVector(0x68EAD2); }
  // Compares red, green and blue without alpha. The margin of 0.3 keeps a slight change of shade
  // from counting as a verdict.
  static bool unusual(const glm::dvec4& colour) { return glm::length(glm::dvec3(colour - usual())) > 0.3; }
  std::vector<int> lockedSlots() {
    std::vector<int> slots;
    for (std::size_t i = 1; i < objects().size(); ++i)
      if (objects()[i]->Locked) slots.push_back(objects()[i]->Index);
    // Sorted by cell, so the result compares directly with foundSlots(), which walks the cells in
    // ascending order.
    std::sort(slots.begin(), slots.end());
    return slots;
  }
  std::vector<int> foundSlots(Psalm which) {
    std::vector<int> slots;
    // Reads the lesson's marks instead of the board, so it also works for the psalm that is not
    // shown.
    const auto& marks = lesson->psalm(which).finishedOnes;
    for (std::size_t s = 0; s < marks.size(); ++s)
      if (marks[s]) slots.push_back(static_cast<int>(s));
    return slots;
  }
};

// ---- The boards ----

TEST_F(Lesson9Test, EachPsalmIsAGridOfWordBlocksReadFromTheRight) {
  enter();
  struct Case {
    Psalm psalm;
    const PsalmTable& table;
    std::size_t cells, blocks, columns;
    double firstX;
  };
  // Psalm 126 has 56 cells in 8 columns, 7 full rows, with 6 cells empty. Psalm 23 has 62 cells in
  // 9 columns, 6 full rows and one of 8, with 5 empty.
  for (const Case& c : {Case{Psalm::P126, content.psalm126, 56, 50, 8, 5.1},
                        Case{Psalm::P23, content.psalm23, 62, 57, 9, 5.7}}) {
    SCOPED_TRACE(c.psalm == Psalm::P126 ? "Psalm 126" : "Psalm 23");
    // The lesson opens on Psalm 126, so the button is needed for the second case alone.
    if (c.psalm == Psalm::P23) clickButton(*comp()[Ui::song2buttonSPR]);
    ASSERT_EQ(lesson->current(), c.psalm);
    ASSERT_EQ(c.table.slots.size(), c.cells);
    ASSERT_EQ(static_cast<std::size_t>(c.table.columns), c.columns);
    ASSERT_EQ(objects().size(), 1 + c.blocks);
    EXPECT_EQ(objects()[0]->Name, "BackGround");
    EXPECT_EQ(lesson->psalm(c.psalm).QuestionsList.size(), c.blocks);
    std::vector<std::string> glosses;
    for (std::size_t s = 0; s < c.cells; ++s) {
      const int m = c.table.slots[s];
      // blockAt() takes the cell number, empty cells counted, while objects() holds no entry for
      // an empty cell. The two indexes drift apart after the first gap.
      const auto block = lesson->blockAt(static_cast<int>(s));
      if (m == PsalmTable::EmptySlot) {
        EXPECT_FALSE(block) << "cell " << s << " is empty";
        continue;
      }
      ASSERT_TRUE(block) << "cell " << s;
      glosses.push_back(gloss(m));
      EXPECT_EQ(block->Name, gloss(m));
      // Cell 10 of Psalm 126 stands in column 10 % 8 = 2 and row 1 + 10 / 8 = 2, so its x is 5.1 -
      // 3 = 2.1 and its y is 13. Columns go towards smaller x, that is, to the left.
      const double column = double(s % c.columns), row = double(1 + s / c.columns);
      EXPECT_NEAR(block->posX, c.firstX - 1.5 * column, 1e-12);
      EXPECT_NEAR(block->posY, 15 - row, 1e-12);
      EXPECT_EQ(block->posZ, -20);
      EXPECT_EQ(glm::dvec3(block->scaleX, block->scaleY, block->scaleZ), glm::dvec3(1, 0.5, 0.7));
      EXPECT_EQ(block->size(), 1);
      EXPECT_EQ(pictureShown(*block), 2u * static_cast<unsigned>(m)) << "the block-letter picture of its word";
      EXPECT_FALSE(block->Locked);
      EXPECT_EQ(*block->MaterialColor, render::Object3D::getColorVector(0x68EAD2));
    }
    // Both lists are sorted because the questions are shuffled. Comparing lists rather than sets
    // makes a repeated word count as often as it stands on the board.
    auto questions = lesson->psalm(c.psalm).QuestionsList;
    std::sort(questions.begin(), questions.end());
    std::sort(glosses.begin(), glosses.end());
    EXPECT_EQ(questions, glosses) << "one question per word cell, repeats included";
  }
  // The first cell of Psalm 23 stands at the top right.
  EXPECT_EQ(glm::dvec2(lesson->blockAt(0)->posX, lesson->blockAt(0)->posY), glm::dvec2(5.7, 14));
}

TEST_F(Lesson9Test, APressAnywhereOnADrawnWordBlockPicksThatBlock) {
  // Points of each word block's flat face, its edges included, and points
  // just inside the rim of its drawn box: the outer columns lie far enough
  // from the middle of the view that a ray off the picture by a percent or
  // two misses there.
  enter();
  for (Psalm psalm : {Psalm::P126, Psalm::P23}) {
    if (psalm == Psalm::P23) lesson->GoToPsalm23();
    ASSERT_EQ(lesson->current(), psalm);
    // The window shapes range from square to very wide, since the mapping from a window point to a
    // ray depends on how the view is fitted into the window.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{800, 480}, {1024, 768}, {2400, 1080}, {800, 800}}) {
      windowSize(w, h);
      int presses = 0, wrong = 0;
      auto expectPicked = [&](const render::Object3D& block, Point at, const std::string& where) {
        // Asks for the pick without pressing, so no answer is given and the board stays the same
        // for the next point. With 34 points a block, Psalm 126 alone takes 1700 checks per window
        // size.
        const auto hit = lesson->pickAt(at);
        ++presses;
        // The right block under the ray is not enough: a control lying over the point would take
        // the press first.
        const bool right = hit && hit->object.get() == &block && !stage.hitTest(at);
        // Counts all misses but describes at most the first five for each size, so a general
        // offset does not flood the output.
        if (!right && ++wrong <= 5)
          ADD_FAILURE() << w << "x" << h << ": cell " << block.Index << " at " << where << " picks "
                        << (stage.hitTest(at) ? "a control" : hit ? hit->object->Name : "nothing");
      };
      for (std::size_t i = 1; i < objects().size(); ++i) {
        const render::Object3D& block = *objects()[i];
        for (double fx : {0.0, 0.25, 0.5, 0.75, 1.0})
          for (double fy : {0.0, 0.25, 0.5, 0.75, 1.0})
            expectPicked(block, facePoint(*lesson, block, fx, fy),
                         "face (" + std::to_string(fx) + ", " + std::to_string(fy) + ")");
        for (double fx : {0.03, 0.5, 0.97})
          for (double fy : {0.03, 0.5, 0.97})
            expectPicked(block, drawnBoxPoint(*lesson, block, fx, fy),
                         "rim (" + std::to_string(fx) + ", " + std::to_string(fy) + ")");
      }
      EXPECT_EQ(wrong, 0) << "of " << presses << " presses at " << w << "x" << h;
    }
  }
}

// ---- Asking and answering ----

TEST_F(Lesson9Test, TheFirstRequestComesWithTheBoardAndTheRepeatButtonSaysTheWordAgain) {
  // Without the context there is no board, so what the lesson does before and after the board
  // arrives can be told apart.
  p.gpu.manualAnswers = true;
  stage.addChild(lesson);
  settle();
  EXPECT_TRUE(spoken().empty()) << "nothing is asked before the board is there";
  // The question is chosen before the board exists; what waits for the board is saying it.
  const std::string first = asked();
  ASSERT_FALSE(first.empty());
  clickButton(*comp()[Ui::say_it_againSPR]);
  // The repeat says the bare word, without the drums and the prompt of a full request.
  EXPECT_EQ(spoken(), Paths{"sounds/" + lower(first) + "2.mp3"}) << "the repeat works before the board";
  p.gpu.answerRequest();
  settle();
  EXPECT_EQ(spoken(), request(first));
  clickButton(*comp()[Ui::say_it_againSPR]);
  EXPECT_EQ(spoken(), Paths{"sounds/" + lower(first) + "2.mp3"});
  // Hearing the word again must not move on to another question.
  EXPECT_EQ(asked(), first);
}

TEST_F(Lesson9Test, ARightAnswerLocksTheBlockPraisesTheWordAndAsksTheNext) {
  enter();
  const std::string first = asked();
  const int clicks = clickSounds();
  const auto block = unfound(first);
  ASSERT_TRUE(block);
  tap(*block);
  EXPECT_EQ(clickSounds(), clicks + 1);
  EXPECT_TRUE(block->Locked);
  // Long enough for a passing verdict colour to fade, so what is left is the lasting look.
  frames(60);
  EXPECT_TRUE(unusual(*block->MaterialColor)) << "a found word keeps its look";
  EXPECT_EQ(foundSlots(Psalm::P126), std::vector<int>{block->Index});
  EXPECT_EQ(lesson->QuestionCounter, 1);
  // One of 50 words found, so 0.02.
  EXPECT_NEAR(lesson->progress(), 1.0 / 50, 1e-12);
  // The praise and the next request form one list. The drums that end the praise also open the
  // request, so they are not added twice.
  Paths expected = praise(first);
  const std::string next = asked();
  expected.push_back("sounds/find_the_word.mp3");
  expected.push_back("sounds/pause.mp3");
  expected.push_back(hebrew(next));
  EXPECT_EQ(spoken(), expected);
  // The first matrix entry is the block's scale along x, which is 1 for a block at rest.
  EXPECT_EQ(block->modelToWorld[0][0], 1) << "full size again after the release";
}

TEST_F(Lesson9Test, TheAshkenaziReadingSaysEveryHebrewWordInItsOwnTake) {
  // Set before the entry, because the first request is already put together there.
  globals.dialect = "A";
  enter();
  const std::string first = asked();
  EXPECT_EQ(spoken(), request(first));
  EXPECT_EQ(spoken().back(), "sounds/A/" + lower(first) + "2.mp3");
  const auto block = unfound(first);
  ASSERT_TRUE(block);
  tap(*block);
  Paths expected = praise(first);
  expected.push_back("sounds/find_the_word.mp3");
  expected.push_back("sounds/pause.mp3");
  expected.push_back(hebrew(asked()));
  EXPECT_EQ(spoken(), expected);
  EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [](const std::string& s) { return s.starts_with("sounds/A/"); }), 2)
      << "the word found and the next one; the prompts and the meaning are English";
}

// A wrong press costs nothing but the repeat: the counter, the progress and the word asked must
// stay as they were.
TEST_F(Lesson9Test, AWrongBlockAsksForTheSameWordAgain) {
  enter();
  const std::string word = asked();
  const auto wrong = someBlockOtherThan(word);
  ASSERT_TRUE(wrong);
  const int clicks = clickSounds();
  tap(*wrong);
  EXPECT_EQ(clickSounds(), clicks + 1);
  EXPECT_FALSE(wrong->Locked);
  EXPECT_TRUE(unusual(*wrong->MaterialColor)) << "the wrong answer's look";
  frames(60);
  EXPECT_EQ(*wrong->MaterialColor, usual()) << "and then the usual one again";
  // Unlike praise, this list begins with the full request, and the plea comes last after a pause.
  Paths expected = request(word);
  expected.push_back("sounds/pause.mp3");
  expected.push_back("sounds/please.mp3");
  EXPECT_EQ(spoken(), expected);
  EXPECT_EQ(asked(), word);
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(lesson->progress(), 0);
}

TEST_F(Lesson9Test, AFoundBlockIgnoresPressesWithoutEvenItsClickSound) {
  enter();
  const auto found = unfound(asked());
  ASSERT_TRUE(found);
  tap(*found);
  // Looked up after the first answer, because the word asked has changed by now. The block must be
  // wrong for the new question.
  const auto wrong = someBlockOtherThan(asked());
  ASSERT_TRUE(wrong);
  tap(*wrong);  // selected now
  const int clicks = clickSounds();
  // Marks the place in the load list from which any speech would be caused by the press on the
  // found block.
  const std::size_t loads = p.sound.loads.size();
  const std::string word = asked();
  const Point at = faceCentre(*lesson, *found);
  // Done step by step instead of with tap(), because the pressed look can be checked only between
  // press and release.
  move(at);
  press(at);
  EXPECT_EQ(found->modelToWorld[0][0], 1) << "no pressed look";
  release(at);
  settle();
  EXPECT_EQ(clickSounds(), clicks);
  EXPECT_TRUE(speechLoadedSince(loads).empty());
  EXPECT_EQ(asked(), word);
  EXPECT_EQ(lesson->lastClicked, wrong) << "the selection stays where it was";
  EXPECT_TRUE(wrong->Selected);
}

TEST_F(Lesson9Test, ARepeatedWordIsAskedPerCellAndEachAnswerLocksOnlyTheBlockPressed) {
  enter();
  // Answer until a word that stands in several unfound cells is asked.
  std::shared_ptr<render::Object3D> one, another;
  // Words with a single unfound cell are answered out of the way. Fifty rounds cover the whole
  // psalm, so the loop ends even if no repeat turns up.
  for (int i = 0; i < 50 && !HasFatalFailure(); ++i) {
    one = unfound(asked());
    // Leaves out the first block, so the result is a different cell with the same word, or
    // nullptr.
    another = one ? unfound(asked(), one.get()) : nullptr;
    if (another) break;
    answer();
  }
  ASSERT_TRUE(one && another) << "Psalm 126 repeats words";
  const std::string word = asked();
  // Presses the second copy, not the one a search by name meets first. A lesson that locked the
  // first block with the right name would fail here.
  tap(*another);
  EXPECT_TRUE(another->Locked);
  EXPECT_FALSE(one->Locked);
  const auto& questions = lesson->QuestionsList;
  // Counts from the current question on. The answered one lies before the counter by now, so
  // question and block drop out together.
  const long left = std::count(questions.begin() + lesson->QuestionCounter, questions.end(), word);
  long unfoundBlocks = 0;
  for (std::size_t i = 1; i < objects().size(); ++i)
    unfoundBlocks += objects()[i]->Name == word && !objects()[i]->Locked;
  EXPECT_EQ(left, unfoundBlocks) << "as many questions of the word left as blocks of it unfound";
}

TEST_F(Lesson9Test, TheWordAskedIsWrittenAsTheLearnerReadsItClearOfEverythingInBothViews) {
  // Set before the entry so that the first question is already measured and laid out with these
  // wide letters.
  p.text.charWidth = 0.62;  // as wide as the app's bold face
  enter();
  auto written = [this](const std::string& gloss) {
    // Words without an entry in glossText are shown by their gloss, and underscores become spaces:
    // a gloss "my_cup" without an entry reads Find "my cup".
    const auto it = content.glossText.find(gloss);
    std::string shown = it != content.glossText.end() ? it->second : gloss;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    return "Find \"" + shown + "\"";
  };
  EXPECT_TRUE(comp().textF->visible());
  EXPECT_EQ(comp().textF->text(), written(asked()));
  // It stands over the light middle of the board (there the kit's light
  // blue has 3.5:1 against it): on a dark banner of its own.
  auto onItsBanner = [this] {
    const TextField& field = *comp().textF;
    // Stops here if there is no banner, since the next line reads the colour out of the optional.
    ASSERT_TRUE(field.background().has_value()) << "no banner behind \"" << field.text() << "\"";
    EXPECT_GE(contrast(field.format().color, *field.background()), 4.5);
  };
  onItsBanner();
  // Where the lines are drawn (the field's box is wider than its lines).
  auto drawnText = [this] {
    const TextField& field = *comp().textF;
    const Rect box = field.boundsIn(nullptr);
    // Window pixels per unit of the unscaled field, with width() counting the field's own scale. A
    // field 200 wide inside, at scale 0.8, has width 160; drawn 320 pixels wide it gives 320 * 0.8
    // / 160 = 1.6. The text size is in the inner units, so it is multiplied by this.
    const double toWindow = box.width * field.scaleX() / field.width();
    return Rect{box.x, box.y, (field.textWidth() + 2 * TextField::Gutter) * toWindow,
                (field.textHeight() + 2 * TextField::Gutter) * toWindow};
  };
  auto apart = [](const Rect& a, const Rect& b) {
    // True if one rectangle lies wholly left, right, above or below the other. Touching edges
    // count as apart.
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  };
  // The highest a block of the board is drawn.
  auto boardTop = [this] {
    // Window y grows downwards, so the highest point is the smallest y. The start value lies below
    // any window.
    double top = 1e9;
    for (std::size_t i = 1; i < objects().size(); ++i)
      for (const glm::dvec3& corner : objects()[i]->BoundingBox)
        top = std::min(top, drawnAt(*lesson, glm::dvec3(objects()[i]->modelToWorld * glm::dvec4(corner, 1.0))).y);
    return top;
  };
  const auto view = lesson->renderer.lastFit();
  // Every word of Psalm 126, each clear of the buttons, the badge and the
  // board, and inside the view.
  for (int i = 0; i < 50 && !HasFailure(); ++i) {
    // The word shown is checked before it is answered. HasFailure in the loop condition stops at
    // the first word that does not fit, so one layout fault is not reported up to fifty times.
    const std::string gloss = asked();
    SCOPED_TRACE(gloss);
    EXPECT_EQ(comp().textF->text(), written(gloss));
    const Rect text = drawnText();
    for (Ui control : {Ui::song1buttonSPR, Ui::song2buttonSPR, Ui::LessonNum09, Ui::say_it_againSPR})
      EXPECT_TRUE(apart(text, comp()[control]->boundsIn(nullptr))) << comp()[control]->name();
    EXPECT_TRUE(apart(text, lesson->startAgainButton->boundsIn(nullptr)));
    EXPECT_LE(text.y + text.height, boardTop());
    EXPECT_LE(text.x + text.width, view.x + view.width);
    EXPECT_GE(comp().textF->scaleX(), 0.6) << "still readable";
    // The last word stays unanswered: its answer would finish the psalm and bring up the board of
    // the other one, and the checks after the loop are about this one.
    if (i + 1 < 50) answer();
  }
  EXPECT_EQ(comp().textF->text().find('_'), std::string::npos);
  // The full-screen view keeps it, above the nearer board.
  clickButton(*comp()[Ui::FullScreen]);
  EXPECT_TRUE(comp().textF->visible());
  EXPECT_EQ(comp().textF->text(), written(asked()));
  // Measured again, because both the text and the blocks are drawn elsewhere in this view.
  EXPECT_LE(drawnText().y + drawnText().height, boardTop());
  onItsBanner();
  clickButton(*comp()[Ui::SmallScreen]);
  EXPECT_LE(drawnText().y + drawnText().height, boardTop());
  onItsBanner();
  EXPECT_TRUE(apart(drawnText(), comp()[Ui::song2buttonSPR]->boundsIn(nullptr)));
}

TEST_F(Lesson9Test, APressDuringTheExplanationCutsItShortAndAsksTheNextWordWithoutAnswering) {
  // Here the speech has to last, so the prompts and both recordings of each word are supplied. In
  // the other tests a list is over before a second press could interrupt it.
  Paths all{"sounds/drums.mp3", "sounds/find_the_word.mp3", "sounds/thats_wright2.mp3", "sounds/the_word.mp3",
            "sounds/means.mp3", "sounds/please.mp3", "sounds/congratulations.mp3"};
  for (const std::string& entry : content.MergedArrays) {
    const std::string g = lower(entry.substr(0, entry.find('.')));
    all.push_back("sounds/" + g + "2.mp3");
    all.push_back("sounds/" + g + ".mp3");
  }
  recordings(all);
  enter();
  // The path of the recording playing now, or an empty string when there is no channel or it has
  // stopped.
  auto speaking = [this] {
    auto channel = std::dynamic_pointer_cast<platform::testing::FakeChannel>(lesson->TextReader.sndChannel);
    return channel && channel->isPlaying() ? channel->path : std::string();
  };
  auto untilSilent = [&] {
    // Ends one recording at a time and lets the reader start the next. The longest list is praise
    // with the next request, 9 + 3 = 12 entries, so 20 rounds are enough and a reader that never
    // stops cannot hang the test.
    for (int guard = 0; guard < 20 && lesson->TextReader.is_Playing; ++guard) {
      if (auto channel = std::dynamic_pointer_cast<platform::testing::FakeChannel>(lesson->TextReader.sndChannel))
        channel->finish();
      settle();
    }
  };
  // The first request is played out so that the list heard afterwards comes from the answer alone.
  untilSilent();
  answer();
  ASSERT_EQ(speaking(), "sounds/thats_wright2.mp3");
  // The lesson has already moved to the next question while it still explains the last word, so
  // the press below lands on the right block and would count if presses were taken.
  const std::string next = asked();
  const auto nextBlock = unfound(next);
  ASSERT_TRUE(nextBlock);
  tap(*nextBlock);
  EXPECT_FALSE(nextBlock->Locked) << "the press answers nothing";
  // Still 1, from the answer before the explanation.
  EXPECT_EQ(lesson->QuestionCounter, 1);
  // A full request from the drums on, not the rest of the interrupted list.
  EXPECT_EQ(spoken(), request(next)) << "the next word is asked at once";
  EXPECT_EQ(speaking(), "sounds/drums.mp3");
  // Once it is asked, a press answers it.
  tap(*nextBlock);
  // The request itself was still playing at this press. Just the explanation holds answers back.
  EXPECT_TRUE(nextBlock->Locked);
  EXPECT_EQ(lesson->QuestionCounter, 2);

  // The praise of a psalm's last word: a press moves on to the other psalm.
  untilSilent();
  while (lesson->QuestionCounter < 49 && !HasFatalFailure()) {
    answer();
    // Without this the next answer would fall into the explanation and be used up cutting it
    // short.
    untilSilent();
  }
  answer();
  EXPECT_EQ(lesson->progress(), 1);
  // The bar is full but the switch waits for the end of the praise, which lasts here because its
  // recordings exist.
  ASSERT_EQ(lesson->current(), Psalm::P126) << "the praise is playing";
  // Moving on does not depend on a block being hit, so a fixed point will do.
  clickAt(Point{400, 300});
  settle();
  EXPECT_EQ(lesson->current(), Psalm::P23);
  EXPECT_EQ(spoken(), request(asked()));
}

TEST_F(Lesson9Test, AFoundWordAndAWrongPickLookDifferentAndOnlyTheFoundOneStays) {
  enter();
  const auto wrong = someBlockOtherThan(asked());
  ASSERT_TRUE(wrong);
  tap(*wrong);
  // A copy of the colour, since the block's own value changes back while the frames pass.
  const glm::dvec4 wrongLook = *wrong->MaterialColor;
  // The wrong pick left the question as it was, so this is the block that should have been
  // pressed, and it is a different one.
  const auto found = unfound(asked());
  ASSERT_TRUE(found);
  tap(*found);
  const glm::dvec4 rightLook = *found->MaterialColor;
  EXPECT_TRUE(unusual(wrongLook));
  EXPECT_TRUE(unusual(rightLook));
  EXPECT_GT(glm::length(glm::dvec3(rightLook - wrongLook)), 0.3) << "not the same colour";
  frames(90);
  EXPECT_EQ(*wrong->MaterialColor, usual()) << "a wrong pick returns to normal";
  EXPECT_EQ(*found->MaterialColor, rightLook) << "a found word keeps its look";
  // The last matrix column is the block's position. A found block must rest exactly in its cell,
  // with nothing left over from its animation.
  EXPECT_EQ(glm::dvec3(found->modelToWorld[3]), glm::dvec3(found->posX, found->posY, found->posZ));
}

// ---- Each psalm's own progress ----

TEST_F(Lesson9Test, EachPsalmKeepsItsQuestionFoundWordsAndFillAcrossSwitches) {
  enter();
  answer(3);
  // Three answers put the counter at 3, so this is the fourth question. It must be the one asked
  // on the return, in the same shuffled order.
  const std::string fourth = asked();
  const auto found126 = foundSlots(Psalm::P126);
  ASSERT_EQ(found126.size(), 3u);
  // The channel is kept so that it can be seen to stop and to differ from the one that plays after
  // the switch.
  const auto musicBefore = channelOf(PsalmsLesson::Music);
  clickButton(*comp()[Ui::song2buttonSPR]);
  ASSERT_EQ(lesson->current(), Psalm::P23);
  EXPECT_EQ(objects().size(), 58u);
  EXPECT_TRUE(lockedSlots().empty());
  EXPECT_EQ(lesson->progress(), 0);
  EXPECT_EQ(spoken(), request(asked()));
  EXPECT_EQ(lesson->QuestionCounter, 0);
  const auto musicAfter = channelOf(PsalmsLesson::Music);
  EXPECT_NE(musicAfter, musicBefore) << "the music starts again";
  EXPECT_FALSE(musicBefore->isPlaying());
  EXPECT_EQ(musicAfter->startSeconds, 0);
  answer(2);
  const std::string third23 = asked();
  const auto found23 = foundSlots(Psalm::P23);

  clickButton(*comp()[Ui::song1buttonSPR]);
  ASSERT_EQ(lesson->current(), Psalm::P126);
  EXPECT_EQ(lesson->QuestionCounter, 3);
  EXPECT_EQ(asked(), fourth);
  // Coming back says the waiting question in full again, although it was already asked before the
  // switch.
  EXPECT_EQ(spoken(), request(fourth));
  EXPECT_EQ(foundSlots(Psalm::P126), found126);
  EXPECT_EQ(lockedSlots(), found126) << "the found words stand locked on the new board";
  for (int s : found126) EXPECT_TRUE(unusual(*lesson->blockAt(s)->MaterialColor));
  EXPECT_NEAR(lesson->progress(), 3.0 / 50, 1e-12);
  // The progress of the psalm not shown is kept in its own state: 2 / 57, about 0.035, beside 3 /
  // 50 = 0.06 for the one shown.
  EXPECT_NEAR(lesson->psalm(Psalm::P23).ProgBar, 2.0 / 57, 1e-12);

  clickButton(*comp()[Ui::song2buttonSPR]);
  EXPECT_EQ(asked(), third23);
  EXPECT_EQ(lockedSlots(), found23);
  EXPECT_NEAR(lesson->progress(), 2.0 / 57, 1e-12);
}

TEST_F(Lesson9Test, TheButtonOfThePsalmShownDoesNothing) {
  enter();
  answer();
  // A copy of the pointers. A rebuilt board would hold new objects, so equal lists mean the same
  // blocks still stand there.
  const auto board = objects();
  const std::size_t loads = p.sound.loads.size();
  clickButton(*comp()[Ui::song1buttonSPR]);
  EXPECT_EQ(objects(), board) << "not built again";
  EXPECT_TRUE(speechLoadedSince(loads).empty()) << "not asked again";
  EXPECT_EQ(lesson->QuestionCounter, 1);
}

TEST_F(Lesson9Test, FinishingAPsalmFillsItsBarPraisesAndThenMovesToTheOther) {
  enter();
  answer(49);
  ASSERT_EQ(lesson->QuestionCounter, 49);
  EXPECT_NEAR(lesson->progress(), 49.0 / 50, 1e-12);
  const std::string last = asked();
  const auto block = unfound(last);
  ASSERT_TRUE(block);
  // Pressed by hand because tap() lets a frame go by, and with the recordings missing that frame
  // would already switch to the other psalm. The state in between can be seen only here.
  const Point at = faceCentre(*lesson, *block);
  move(at);
  press(at);
  release(at);
  EXPECT_TRUE(lesson->psalm(Psalm::P126).finished);
  EXPECT_EQ(lesson->progress(), 1) << "a full bar";
  Paths praised = praise(last);
  // No question follows the last word, so the closing drums give way to the congratulations.
  praised.back() = "sounds/congratulations.mp3";
  EXPECT_EQ(spoken(), praised) << "the word, its meaning and praise";
  EXPECT_EQ(lesson->current(), Psalm::P126) << "until the praise is over";
  settle();  // (the recordings are missing here: the list runs out at once)
  frames(1);
  ASSERT_EQ(lesson->current(), Psalm::P23);
  EXPECT_EQ(spoken(), request(asked()));
  EXPECT_TRUE(lockedSlots().empty());
  // The counter does not run on to 50. It reads 49 both before and after the last answer, so the
  // `finished` flag is what tells the two apart.
  EXPECT_EQ(lesson->psalm(Psalm::P126).QuestionCounter, 49) << "stays at its last question";
  EXPECT_EQ(lesson->psalm(Psalm::P126).ProgBar, 1);
  EXPECT_EQ(foundSlots(Psalm::P126).size(), 50u);
  EXPECT_TRUE(navigations.empty());
  clickButton(*comp()[Ui::song1buttonSPR]);
  EXPECT_EQ(lesson->progress(), 1) << "the finished psalm's bar stays full";
}

TEST_F(Lesson9Test, AFinishedPsalmOpenedAgainShowsEveryWordFoundAndAsksNothing) {
  enter();
  answer(50);
  ASSERT_EQ(lesson->current(), Psalm::P23);
  answer(4);
  const std::size_t loads = p.sound.loads.size();
  clickButton(*comp()[Ui::song1buttonSPR]);
  ASSERT_EQ(lesson->current(), Psalm::P126);
  EXPECT_EQ(lockedSlots().size(), 50u);
  // The counter still points at the last question, yet a finished psalm must not ask it.
  EXPECT_FALSE(lesson->currentQuestion());
  EXPECT_EQ(comp().textF->text(), "");
  EXPECT_FALSE(comp().textF->background()) << "an empty banner";
  clickButton(*comp()[Ui::say_it_againSPR]);
  // Steps of 7 press 8 blocks spread over the board, from index 1 to 50.
  for (std::size_t i = 1; i < objects().size(); i += 7) tap(*objects()[i]);
  EXPECT_TRUE(speechLoadedSince(loads).empty()) << "nothing asked, repeated or answered";
  clickButton(*comp()[Ui::song2buttonSPR]);
  EXPECT_EQ(lesson->QuestionCounter, 4);
  EXPECT_EQ(spoken(), request(asked()));
}

TEST_F(Lesson9Test, TheLessonEndsInTheMenusEndingOnceBothPsalmsAreFinished) {
  enter();
  answer(50);
  ASSERT_EQ(lesson->current(), Psalm::P23);
  // One short of the 57 words, so that the state just before the ending can be checked.
  answer(56);
  EXPECT_TRUE(navigations.empty());
  EXPECT_TRUE(lesson->isRunning());
  const std::string last = asked();
  answer();
  // Scene 11, reached without a press on a next-lesson control.
  EXPECT_EQ(navigations, std::vector<int>{11});
  EXPECT_EQ(lesson->progress(), 1);
  EXPECT_FALSE(lesson->isRunning()) << "cleaned up before leaving";
  EXPECT_FALSE(channelOf(PsalmsLesson::Music)->isPlaying());
  Paths praised = praise(last);
  praised.back() = "sounds/congratulations.mp3";
  // Leaving stops the music but must not clear the reader's list.
  EXPECT_EQ(spoken(), praised) << "the praise plays on into the ending";
  EXPECT_FALSE(comp()[Ui::gonextSPR]->visible());
}

TEST_F(Lesson9Test, ALastQuestionReachedButNotAnsweredDoesNotFinishThePsalm) {
  enter();
  answer(49);  // Psalm 126 stands at its last question
  const std::string last126 = asked();
  clickButton(*comp()[Ui::song2buttonSPR]);
  // The counter stands at 49 here, as it does in a finished psalm, so the end must be told from
  // the answer and not from the counter.
  EXPECT_FALSE(lesson->psalm(Psalm::P126).finished);
  answer(56);
  const std::string last23 = asked();
  // At the last question the one block left unfound is the word asked.
  EXPECT_EQ(lockedSlots().size(), 56u);
  // Since found blocks are skipped, nothing but the asked word is left to choose.
  EXPECT_FALSE(someBlockOtherThan(last23));
  answer();
  EXPECT_TRUE(navigations.empty()) << "one word of Psalm 126 was never found";
  // With Psalm 23 done and Psalm 126 still open, the lesson goes back instead of ending.
  ASSERT_EQ(lesson->current(), Psalm::P126);
  EXPECT_EQ(asked(), last126);
  EXPECT_EQ(spoken(), request(last126));
  EXPECT_EQ(lockedSlots().size(), 49u);
  answer();
  EXPECT_EQ(navigations, std::vector<int>{11});
}

// Without a learner's record (scenes made with none), nothing is kept.
TEST_F(Lesson9Test, EveryEntryStartsBothPsalmsAfresh) {
  enter();
  answer(2);
  // Leaves the lesson on Psalm 23, so that opening on Psalm 126 next time is a real check.
  clickButton(*comp()[Ui::song2buttonSPR]);
  answer(1);
  clickButton(*comp()[Ui::HomeMenu_Btn]);
  EXPECT_EQ(navigations, std::vector<int>{0});
  // The test takes the lesson off the stage itself; the navigation was merely noted. Adding it
  // again in enter() is the new visit.
  stage.removeChild(lesson.get());
  enter();
  EXPECT_EQ(lesson->current(), Psalm::P126);
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(lesson->progress(), 0);
  EXPECT_TRUE(lockedSlots().empty());
  // Checks the stored state of both psalms, since the board shows just one of them.
  for (Psalm psalm : {Psalm::P126, Psalm::P23}) {
    EXPECT_TRUE(foundSlots(psalm).empty());
    EXPECT_EQ(lesson->psalm(psalm).QuestionCounter, 0);
    EXPECT_EQ(lesson->psalm(psalm).ProgBar, 0);
    EXPECT_FALSE(lesson->psalm(psalm).finished);
  }
  EXPECT_EQ(spoken(), request(asked()));
  EXPECT_FALSE(comp()[Ui::gonextSPR]->visible() || comp()[Ui::ReviewLessonSPR]->visible() ||
               comp()[Ui::nextLessonSPR]->visible());
}

// ---- What the learner's record keeps ----

// The words found stay found from one visit to the next and from one run to
// the next: the board shows them locked and red, the psalm asks only the
// others, and its fill counts them.
TEST_F(Lesson9Test, FoundWordsStayFoundAcrossVisitsAndRuns) {
  std::vector<int> found126, found23;
  {
    // Lives inside this block so that it is gone before the second one is made. What the second
    // run knows must then come from what was stored.
    RecordingLearner learner(globals, p);
    enter();
    answer(3);
    found126 = lockedSlots();
    clickButton(*comp()[Ui::song2buttonSPR]);
    answer(2);
    found23 = lockedSlots();
    // The record is keyed by the psalm's number and holds cell numbers in ascending order, so it
    // can be compared with the board as it is.
    EXPECT_EQ(learner.record().found.at(126), found126);
    EXPECT_EQ(learner.record().found.at(23), found23);
    clickButton(*comp()[Ui::HomeMenu_Btn]);
    stage.removeChild(lesson.get());
    enter();  // the next visit
    // The visit before ended on Psalm 23. The record keeps the words found, not the psalm last
    // shown.
    EXPECT_EQ(lesson->current(), Psalm::P126);
    EXPECT_EQ(lockedSlots(), found126);
    clickButton(*comp()[Ui::HomeMenu_Btn]);
    stage.removeChild(lesson.get());
  }
  // The next run: a new lesson, the record read again from its file.
  lesson = make(content.psalm126, content.psalm23);
  RecordingLearner learner(globals, p);
  enter();
  ASSERT_EQ(lesson->current(), Psalm::P126);
  EXPECT_EQ(lockedSlots(), found126);
  for (int slot : found126) EXPECT_TRUE(unusual(lesson->blockAt(slot)->DiffuseColor));
  // The counter starts at the number of words already found, which keeps it in step with the fill
  // of 3 / 50.
  EXPECT_EQ(lesson->QuestionCounter, 3);
  EXPECT_NEAR(lesson->progress(), 3.0 / 50, 1e-12);
  EXPECT_TRUE(unfound(asked())) << "the word asked is one not found yet";
  EXPECT_EQ(spoken(), request(asked()));
  clickButton(*comp()[Ui::song2buttonSPR]);
  EXPECT_EQ(lockedSlots(), found23);
  EXPECT_EQ(lesson->QuestionCounter, 2);
  // The psalm is finished by finding the rest, and only the rest.
  answer(57 - 2);
  EXPECT_TRUE(lesson->psalm(Psalm::P23).finished);
  // Psalm 126 still has 50 - 3 = 47 words to find, so the lesson goes on there instead of ending.
  EXPECT_EQ(lesson->current(), Psalm::P126);
}

TEST_F(Lesson9Test, StartAgainAsksFirstAndThenForgetsTheWordsFound) {
  RecordingLearner learner(globals, p);
  enter();
  answer(4);
  clickButton(*lesson->startAgainButton);
  ASSERT_TRUE(lesson->confirm->isOpen());
  // Refusing must leave the found words alone; the panel is opened again below for the other ways
  // to close it.
  clickButton(lesson->confirm->noButton());
  EXPECT_FALSE(lesson->confirm->isOpen());
  EXPECT_EQ(lockedSlots().size(), 4u) << "kept";
  clickButton(*lesson->startAgainButton);
  tap(*objects()[1]);  // a press beside the panel keeps too, and picks nothing
  EXPECT_FALSE(lesson->confirm->isOpen());
  EXPECT_EQ(lockedSlots().size(), 4u);
  clickButton(*lesson->startAgainButton);
  clickButton(lesson->confirm->yesButton());
  EXPECT_TRUE(lockedSlots().empty());
  EXPECT_EQ(lesson->QuestionCounter, 0);
  EXPECT_EQ(lesson->progress(), 0);
  // The record must be cleared too, or the next entry would bring the words back.
  EXPECT_TRUE(learner.record().found.empty());
  EXPECT_EQ(spoken(), request(asked()));
}

TEST_F(Lesson9Test, AWholePsalmFoundBeforeOpensTheOtherAndBothDoneStartAfresh) {
  RecordingLearner learner(globals, p);
  // Collects the cells that hold a word. Empty cells have no block, so marking them would not
  // match what playing produces.
  std::vector<int> every126;
  for (std::size_t s = 0; s < content.psalm126.slots.size(); ++s)
    if (content.psalm126.slots[s] != PsalmTable::EmptySlot) every126.push_back(static_cast<int>(s));
  // Written straight into the record, before the entry at which the lesson reads it. This stands
  // for an earlier visit without playing it.
  for (int slot : every126) learner.learners().progress().psalmWordFound(126, slot);
  enter();
  EXPECT_EQ(lesson->current(), Psalm::P23);
  // Finished by the record alone, without an answer in this visit.
  EXPECT_TRUE(lesson->psalm(Psalm::P126).finished);
  // Finishing Psalm 23 ends the lesson: the record counts it and forgets the
  // words, so the next visit reads both afresh.
  answer(57);
  EXPECT_EQ(navigations, std::vector<int>{11});
  EXPECT_TRUE(learner.lesson(9).finished);
  EXPECT_EQ(learner.lesson(9).finishes, 1);
  // Had the words been kept, the next visit would find both psalms complete and nothing to ask.
  EXPECT_TRUE(learner.record().found.empty());
  stage.removeChild(lesson.get());
  enter();
  EXPECT_EQ(lesson->current(), Psalm::P126);
  EXPECT_TRUE(lockedSlots().empty());
}

// ---- Style, view and GPU resources ----

TEST_F(Lesson9Test, TheLetterStyleSwitchesTheWordPicturesAndStaysOnTheOtherPsalm) {
  enter();
  const auto& slots = content.psalm126.slots;
  clickButton(*comp()[Ui::Ktav_Btn]);
  for (std::size_t i = 1; i < objects().size(); ++i) {
    const auto& block = *objects()[i];
    // Index is the cell, the table gives its word m, and the script picture is 2m + 1: word 5 must
    // now show picture 11 instead of 10.
    EXPECT_EQ(pictureShown(block), 2u * static_cast<unsigned>(slots[static_cast<std::size_t>(block.Index)]) + 1)
        << "cell " << block.Index;
  }
  clickButton(*comp()[Ui::song2buttonSPR]);
  for (std::size_t i = 1; i < objects().size(); ++i)
    EXPECT_EQ(pictureShown(*objects()[i]) % 2, 1u) << "script letters on the new board";
  clickButton(*comp()[Ui::Ashuri_Btn]);
  // Back to the even number, the block letters of the first word on this board.
  EXPECT_EQ(pictureShown(*objects()[1]),
            2u * static_cast<unsigned>(content.psalm23.slots[static_cast<std::size_t>(objects()[1]->Index)]));
}

TEST_F(Lesson9Test, SwitchingPsalmsAndStylesMakesNoNewGpuResources) {
  enter();
  // Both boards and both styles once: every texture they need exists now.
  clickButton(*comp()[Ui::Ktav_Btn]);
  lesson->GoToPsalm23();
  clickButton(*comp()[Ui::Ktav_Btn]);
  lesson->GoToPsalm126();
  const auto gpu = context();
  // Taken after both boards have been shown, so the loop is measured against resources that
  // already exist.
  const int resources = gpu->liveResourceCount();
  for (int i = 0; i < 20; ++i) {
    // The loop starts on Psalm 126, so even rounds go to 23 and odd ones back. That makes every
    // call a real switch, as asking for the psalm already shown would rebuild nothing.
    if (i % 2 == 0)
      lesson->GoToPsalm23();
    else
      lesson->GoToPsalm126();
    lesson->frame.ScriptLetters();
    lesson->frame.NormalLetters();
  }
  EXPECT_EQ(context(), gpu) << "the same context throughout";
  EXPECT_EQ(gpu->liveResourceCount(), resources);
}

TEST_F(Lesson9Test, TheFullScreenViewMovesInByFourPointTwoAndLastsAcrossAPsalmSwitch) {
  enter();
  clickButton(*comp()[Ui::FullScreen]);
  const auto& camera = *lesson->renderer.camera;
  // The camera stands at z = 4 and comes 4.2 nearer along its line of sight, of which 0.894427 per
  // unit is along z: 4 - 3.7566 gives about 0.2434.
  EXPECT_NEAR(camera.positionZ(), 4 - 4.2 * 0.894427, 1e-5);
  EXPECT_FALSE(comp()[Ui::song1buttonSPR]->visible());
  // The board still answers in the view; the board of the psalm it moves
  // to keeps the view's camera, the controls stay hidden.
  answer(50);
  ASSERT_EQ(lesson->current(), Psalm::P23);
  // Read through the renderer again, so the check holds for the camera in use after the new board
  // was built.
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4 - 4.2 * 0.894427, 1e-5);
  EXPECT_FALSE(comp()[Ui::song1buttonSPR]->visible());
  answer();
  // Presses must still land on the new board's blocks while the nearer camera is kept.
  EXPECT_EQ(lesson->QuestionCounter, 1);
  clickButton(*comp()[Ui::SmallScreen]);
  EXPECT_NEAR(lesson->renderer.camera->positionZ(), 4, 1e-9);
  EXPECT_TRUE(comp()[Ui::song1buttonSPR]->visible());
}

// ---- Content that cannot make a board ----

TEST_F(Lesson9Test, ATableWithoutColumnsOrWordsGivesAnEmptyBoardAndALogLine) {
  PsalmTable noColumns = content.psalm126;
  // A cell's place comes from its number divided by the columns, so with none the words cannot be
  // laid out although the table still has them.
  noColumns.columns = 0;
  lesson = make(noColumns, PsalmTable{9, {}});
  // Checked before enter(): the lines are logged while the lesson is being made.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("psalm 126 has no columns") != std::string::npos;
  }));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("psalm 23 has no words") != std::string::npos;
  }));
  enter();
  EXPECT_EQ(objects().size(), 1u) << "the backdrop only";
  // Psalm 126 kept its words but has no blocks to press, so it must not ask for them either.
  EXPECT_FALSE(lesson->currentQuestion());
  clickButton(*comp()[Ui::song2buttonSPR]);
  // Switching between two empty psalms still works and leaves the backdrop alone.
  EXPECT_EQ(objects().size(), 1u);
  clickAt(Point{400, 200});
  // With nothing to find in either psalm, the lesson stays open and does not jump to the ending.
  EXPECT_TRUE(navigations.empty());
}

TEST_F(Lesson9Test, AnEmptyPsalmCountsAsDoneSoTheOtherStillLeadsToTheEnding) {
  // Only Psalm 23 is empty here. Its missing words must not hold up the ending, nor may the lesson
  // switch to a board with nothing to press.
  lesson = make(content.psalm126, PsalmTable{9, {}});
  enter();
  answer(50);
  // The fiftieth answer goes straight to the ending.
  EXPECT_EQ(navigations, std::vector<int>{11});
}

}  // namespace
}  // namespace lumeno::testing
