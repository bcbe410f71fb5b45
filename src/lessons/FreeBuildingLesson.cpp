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
  frame.addControls({
      R::sized(c.Showme_btn, 740, 220, {30, 180}, false),
      R::scaled(c.textF, 1, {150, 60}),
      R::scaled(c.LessonNum05, 0.38, {645, 15}),
      R::scaled(c.Help_Btn, 0.24, {735, 415}),
      R::scaled(c.Ashuri_Btn, 0.18, {70, 8}),
      R::scaled(c.Ktav_Btn, 0.18, {110, 8}),
      R::scaled(c.snd1_Btn, 0.39, {153, 13}, false),
      R::scaled(c.snd2_Btn, 0.39, {153, 13}),
      R::scaled(c.star1_Btn, 0.19, {15, 7}),
      R::scaled(c.Erase_btn, 0.39, {90, 380}),
      R::scaled(c.HomeMenu_Btn, 0.26, {450, 18}),
      R::scaled(c.Orvel_Btn, 0.25, {745, 7}),
      R::scaled(c.SmallScreen, 0.4, {762, 17}, false),
      R::scaled(c.FullScreen, 0.4, {18, 442}),
      R::scaled(c.HowItsDone_btn, 0.39, {200, 13}),
      R::sized(c.CreditPanel, 250, 180, {70, 55}, false),
      R::sized(c.Help5Panel, 500, 380, {245, 52}, false),
      R::sized(c.gonextSPR, 500, 200, {150, 152}, false),
      R::scaled(c.ReviewLessonSPR, 0.4, {435, 280}, false),
      R::scaled(c.nextLessonSPR, 0.4, {205, 280}, false),
  });
  c.textF->setText("");
  wireBuildingControls();
  frame.onReview = [this] { reviewLesson(); };
}

void FreeBuildingLesson::onEntry() {
  QuestionCounter = 0;
  Quiz_Mode = false;
  QuestionsList.clear();
  for (const auto& entry : Alef_Bet_Letters) QuestionsList.push_back(entry.value_or(""));
}

void FreeBuildingLesson::reviewLesson() {
  frame.hideEndOfLesson();
  rebuildBoard();
}

}  // namespace lumeno
