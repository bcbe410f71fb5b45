#pragma once
// WordBuildingLesson: lessons 6, 7 and 8, writing whole words. The lesson names
// a word (its English meaning written and spoken, the Hebrew word spoken); the
// learner builds it on the board from the palette of the building lessons;
// pressing a block of the built row reads the row aloud and compares it with
// the word: praise and the next word, or a request to try again. After the last
// word the end-of-lesson panel offers a review or the next lesson. While the
// hint button is held, a picture of the word shows.
//
// Where things stand (layout pixels of the 800 by 480 layout): the task is
// one line, white on a dark banner, in the strip between the palette and the
// building band, which both views draw at the same height; built blocks rest
// no higher than BandTop, below it. The hint is the word's ink alone, drawn
// HintInkHeight high on a light card over the palette's middle (the pointer
// is on the hint button while it shows, so nothing is built meanwhile). The
// full-screen view keeps the task and the hint button (at a corner, beside
// the erase button).
//
// One class, three scenes: lesson 6 asks the two-letter words, 7 the
// three-letter words and 8 the longer ones, the list shuffled at every start.
//
// The comparison (WordCheck): the row must hold the word's letters in its
// order (with or without dagesh as written, final forms, its silent letters
// as blocks of their own) and read as the word, in any of the spellings the
// palette allows (a hiriq under the letter and a Yud beside it, or the
// Chirik_male block). A wrong row makes its first block that differs from
// the word flash while the request to try again is given.
//
// One sequencer (Player) reads the rows and speaks the prompts, so a prompt's
// guard also holds back the reading of a row. A verdict is appended after
// what is playing (normally the row being read). A new verdict drops the
// verdicts that have not started, so that praise never waits behind stale
// requests to try again; and every start (entry, review) silences what this
// lesson's sequencer still had to say, so that the new word is spoken.

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "content/AssetPaths.h"
#include "content/LessonContent.h"
#include "display/Container.h"
#include "lessons/BuildingLesson.h"
#include "lessons/WordCheck.h"
#include "platform/Picture.h"

namespace lumeno {

class WordBuildingLesson : public BuildingLesson {
 public:
  // Where the erase button stands in the full-screen view.
  static constexpr Point EraseCorner{20, 432};
  // The task: its field (the banner) and its width while the lesson runs,
  // the width after it; its text's size and colours.
  static constexpr Point TaskAt{90, 286};
  static constexpr double TaskTextWidth = 560;
  static constexpr double PlainTextWidth = 400;
  static constexpr double TaskTextSize = 18;
  static constexpr std::uint32_t TaskInk = 0xFFFFFF;
  static constexpr std::uint32_t TaskBanner = LessonFrame::TextBanner;
  // The highest a built block rests (world y): its top stays below the task.
  static constexpr double BandTop = 10.5;
  // The hint card: the word's ink this high, at most this wide, with this
  // margin, its bottom and middle here, in this colour.
  static constexpr double HintInkHeight = 72;
  static constexpr double HintMaxWidth = 560;
  static constexpr double HintMargin = 10;
  static constexpr double HintBottom = 280;
  static constexpr double HintCentreX = 400;
  static constexpr std::uint32_t HintCard = 0xFFFBF0;
  static constexpr std::uint32_t HintCardRim = 0x10284A;
  // The word pictures are drawn squeezed across (shown whole, they are
  // stretched 0.8 across against 0.3 down): the hint stretches them so.
  static constexpr double HintStretch = 0.8 / 0.3;
  // Where hint6 stands in the full-screen view.
  static constexpr Point HintCorner{70, 428};
  // The hint clears every pixel whose colour, as the number 0xRRGGBB, is
  // above this: the light paper goes, the dark ink stays.
  static constexpr std::uint32_t HintLightest = 0x8B8B8B;

  // `blocks`: a combined block list of the lesson's own; `words`: its word
  // list ("gloss.word" entries); `lesson`: 6, 7 or 8 (the title, the help
  // panel, and lesson + 1 as the next scene). Make it with
  // Scene3D::create<WordBuildingLesson>(globals, blocks, words, lesson).
  WordBuildingLesson(Globals& globals, BlockList blocks, std::vector<std::string> words, int lesson);

  void CreateUI() override;
  // The word check, after every release that read a built row.
  void MouseUp(const PickResult& pick) override;

  // hint6 held and let go: the target word's picture shows while it is held.
  void getHint();
  void hideHint();
  // The board built anew and the words asked again from the first.
  void reviewLesson();
  void nextLesson() { frame.nextLesson(); }

  // The word to build now, split into gloss and word; empty while the list is.
  WordEntry target() const;
  // The word's reading as the check compares it ("alef-segol.taf").
  std::string wordReading(const std::string& word) const;
  // A copy of `picture` with every pixel lighter than HintLightest cleared
  // (all four channels 0); the other pixels keep colour and alpha.
  static std::shared_ptr<platform::Picture> hintPicture(const platform::Picture& picture);
  // The part of `picture` that holds ink (pixels that are not clear); none
  // when it holds none.
  static std::shared_ptr<platform::Picture> inkOnly(const platform::Picture& picture);
  // The size (layout pixels) at which the hint shows ink of this many
  // pixels: HintInkHeight high with the pictures' stretch across, smaller
  // only when that would be wider than HintMaxWidth.
  static glm::dvec2 hintInkSize(double inkWidth, double inkHeight);

  const int SceneNum;
  // The hint container: at most one picture, the target word's.
  std::shared_ptr<Container> showHint = std::make_shared<Container>();

 protected:
  void onEntry() override;
  // Space: the word to build, written and spoken again (nothing once the
  // round is finished).
  bool sayAgain() override;

 private:
  // Entry steps: the first word of a new shuffle, asked with the guard set.
  void askFromTheStart();
  void showTask();
  // The task's sounds for a gloss: drums, "create the word", the word in
  // Hebrew (in the reading chosen at the moment), "that means", its meaning,
  // with a pause on either side of the Hebrew.
  std::vector<std::string> taskSounds(const std::string& gloss) const;
  // Appended with `guard`, in place of the verdicts that have not started.
  void giveVerdict(const std::vector<std::string>& sounds, bool guard);
  void showProgress(double share);
  // The task's text on its banner (no banner without a text).
  void setTaskText(const std::string& text);
  // Flashes the block of the last read row where the check found it wrong.
  void showWhereWrong(const PickResult& pick, const WordCheck::Verdict& verdict);
  void hintReady(std::uint64_t request, std::shared_ptr<platform::Picture> picture);
  void hintFailed(std::uint64_t request, const std::string& path, const std::string& why);

  std::vector<std::string> words_;
  // The built-in content: how a gloss is shown to the learner.
  LessonContent content_ = LessonContent::builtIn();
  // Counts the hint's loads: only the newest one may show its picture.
  std::uint64_t hintRequest_ = 0;
  // The last word of this round was built: the round counts as done for the
  // learner's record (which is told each row checked before that).
  bool roundFinished_ = false;
};

}  // namespace lumeno
