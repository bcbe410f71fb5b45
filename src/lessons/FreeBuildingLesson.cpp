/*
 * Sets up the free-building lesson on the shared building base and reports its goal to the
 * learner's record at most once per visit. CreateUI places and wires the controls, onEntry resets
 * the visit's state, and MouseUp then checks whether a built row has been read. The rowRead_ flag
 * links the last two.
 */
#include "lessons/FreeBuildingLesson.h"

#include <utility>

namespace lumeno {

namespace {
LessonFrame::Options lessonOptions() {
  LessonFrame::Options o;
  o.lesson = 5;
  o.nextScene = 6;
  return o;
}
}  // namespace

FreeBuildingLesson::FreeBuildingLesson(Globals& globals, BlockList blocks)
    : BuildingLesson(globals, std::move(blocks), lessonOptions(), EraseCorner) {
  setName("Scene3D5");
}

void FreeBuildingLesson::CreateUI() {
  auto& c = comp;
  using R = ControlRow;
  using Row = LessonFrame::Row;
  frame.addControls({
      R::sized(c[Ui::Showme_btn], 740, 220, {30, 180}, false),
      R::scaled(c.textF, 1, {150, 60}),
      R::scaled(c[Ui::LessonNum05], 0.38, {645, 15}),
      Row::Help, Row::BlockLetters, Row::ScriptLetters, Row::MusicOn, Row::MusicOff, Row::Credits,
      R::scaled(c[Ui::Erase_btn], 0.39, {90, 380}),
      Row::Home, Row::MakerLink,
      R::scaled(c[Ui::SmallScreen], 0.4, {762, 17}, false),
      Row::FullScreen,
      R::scaled(c[Ui::HowItsDone_btn], 0.39, {200, 13}),
      Row::CreditPanel, Row::HelpPanel, Row::EndPanel, Row::Review, Row::NextLesson,
  });
  c.textF->setText("");
  // Must follow addControls, as the wiring expects its buttons to be in the layer already.
  wireBuildingControls();
  frame.onReview = [this] { reviewLesson(); };
}

void FreeBuildingLesson::onEntry() {
  rowRead_ = false;
  QuestionCounter = 0;
  Quiz_Mode = false;
  QuestionsList.clear();
  // A slot without a name still adds an entry, so indexes here match the block list's slots.
  for (const auto& entry : Alef_Bet_Letters) QuestionsList.push_back(entry.value_or(""));
}

void FreeBuildingLesson::MouseUp(const PickResult&) {
  // LetterCollection holds a row only after a built row was read.
  if (rowRead_ || !LetterCollection) return;
  rowRead_ = true;
  frame.progress().goalReached(frame.lesson());
}

void FreeBuildingLesson::reviewLesson() {
  frame.hideEndOfLesson();
  rebuildBoard();
}

}  // namespace lumeno
