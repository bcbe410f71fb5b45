/*
 * Runs a sorting board on which each block has a grid place as its target. Create_objects shuffles
 * the letter records, builds one block per record and counts those already at home. A press
 * (MouseClickedObject) decides PlaceTaken once for the whole drag, each drag step may lock the
 * block, and the release sends a block lying on another back to dragStart_. The key handler uses
 * the base's hold, move and let-go calls and reads Locked to see whether the block was placed.
 * QuestionCounter, compared with the number of records, drives the bar and the end.
 */
#include "lessons/AlphabetOrderLesson.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "board/BlockPose.h"
#include "lessons/AnswerFeedback.h"

namespace lumeno {

namespace {
LessonFrame::Options lessonOptions() {
  LessonFrame::Options o;
  o.lesson = 2;
  o.nextScene = 3;
  // The backdrop and the table keep their pictures in a style switch.
  o.firstStyledObject = 2;
  return o;
}

bool near(const render::Object3D& o, const glm::dvec3& p, double reachXY, double reachZ) {
  return std::abs(o.posX - p.x) <= reachXY && std::abs(o.posY - p.y) <= reachXY && std::abs(o.posZ - p.z) <= reachZ;
}
}  // namespace

AlphabetOrderLesson::AlphabetOrderLesson(Globals& globals, std::vector<std::string> letters)
    : BoardLesson(globals, lessonOptions()),
      Alef_Bet_Letters(std::move(letters)),
      TextReader(globals.platform.sound, globals.dialect),
      effects_(globals.platform.sound) {
  setName("Scene3D2");
  frame.keyStops = [this] { return keyStops(); };
  frame.onKey = [this](const platform::KeyEvent& key, const std::optional<KeyStop>& at) { return onKey(key, at); };
  Player = std::make_unique<SoundsManager>(globals.platform.sound, globals.dialect);
}

glm::dvec3 AlphabetOrderLesson::place(int i) {
  const int c = i % 8, r = 1 + i / 8;
  return glm::dvec3(4.2 - 1.4 * c, 17 - 1.7 * r, BoardZ);
}

void AlphabetOrderLesson::CreateUI() {
  auto& c = comp;
  using R = ControlRow;
  using Row = LessonFrame::Row;
  frame.addControls({
      // The hint pictures lie under every other control.
      R::sized(c[Ui::Hint], 644, 384, {69, 57}, false),
      R::sized(c[Ui::Hint2], 644, 384, {69, 57}, false),
      R::scaled(c.textF, 1, {150, 60}),
      R::scaled(c[Ui::LessonNum02], 0.38, {645, 15}),
      Row::Help, Row::BlockLetters, Row::ScriptLetters, Row::MusicOn, Row::MusicOff,
      R::scaled(c[Ui::Hint_Btn], 0.39, {200, 13}),
      Row::Credits, Row::Home, Row::MakerLink,
      R::scaled(c[Ui::SmallScreen], 0.4, {744, 17}, false),
      Row::FullScreen, Row::ProgressLabel, Row::ProgressFrame, Row::ProgressFill, Row::CreditPanel, Row::HelpPanel,
      Row::EndPanel, Row::Review, Row::NextLesson,
  });
  c.textF->setText("");
  frame.addOverlay(c[Ui::Hint]);
  frame.addOverlay(c[Ui::Hint2]);
  // Both handlers consume: the press must not reach the board (which would
  // close the hint at once), and the release ends any drag all the same,
  // since the board sees every release.
  c[Ui::Hint_Btn]->addListener(EventType::Press, [this](Event& e) {
    e.consume();
    showHint();
  });
  c[Ui::Hint_Btn]->addListener(EventType::Release, [this](Event& e) {
    e.consume();
    hideHint();
  });
  frame.onReview = [this] { reviewLesson(); };
}

void AlphabetOrderLesson::Create_objects() {
  auto& list = objects();
  list.clear();
  list.push_back(blocks_.backdrop());
  auto table = blocks_.box("table", glm::dvec3(0, 15.5, -28), 6.6, glm::dvec3(1.7, 0.9, 0.1));
  board::turnInPlace(*table, 180, 0, 1, 0);
  table->Name = "Table";
  table->IsSelectable = false;
  list.push_back(table);

  // A list shorter than PlaceCount gives a smaller board, and the goal shrinks with it because it
  // is the size of TargetsPositions.
  const int count = std::min<int>(PlaceCount, static_cast<int>(Alef_Bet_Letters.size()));
  TargetsPositions.clear();
  for (int i = 0; i < count; ++i) TargetsPositions.push_back(Target{Alef_Bet_Letters[i], place(i)});
  comp.ShuffleArray(TargetsPositions);
  // A board with nothing to do would be no lesson.
  bool allHome = count > 1;
  // Stops at the first record away from home. With fewer than two records allHome begins false, so
  // the swap below never touches a missing element.
  for (int i = 0; i < count && allHome; ++i) allHome = TargetsPositions[static_cast<std::size_t>(i)].Pos == place(i);
  if (allHome) std::swap(TargetsPositions[0], TargetsPositions[1]);
  for (int i = 0; i < count; ++i) {
    // Record i gives the block made at place i: if the shuffle puts the sixth letter's record
    // first, its block starts at place 0 with place 5 as its target.
    const Target& t = TargetsPositions[i];
    auto block = blocks_.block(t.letter, place(i), 1);
    block->TargetPosition = t.Pos;
    block->Index = i;
    list.push_back(block);
  }
  placeThoseAtHome();
  // A new table: its time runs from here to its last letter.
  frame.progress().tableStarted();
}

void AlphabetOrderLesson::placeThoseAtHome() {
  QuestionCounter = 0;
  for (std::size_t i = 2; i < objects().size(); ++i) {
    render::Object3D& block = *objects()[i];
    if (!block.TargetPosition || *block.TargetPosition != glm::dvec3(block.posX, block.posY, block.posZ)) continue;
    block.Locked = true;
    AnswerFeedback::markRight(block);
    ++QuestionCounter;
  }
  showCount();
}

void AlphabetOrderLesson::showCount() {
  // The goal includes the blocks placed from the start, so 3 at home of 31 already fill 3/31 of
  // the bar; an empty board shows 0 instead of dividing by zero.
  const int goal = static_cast<int>(TargetsPositions.size());
  comp.progressFill->setScaleX(goal > 0 ? static_cast<double>(QuestionCounter) / goal : 0);
}

// ---- Keys ----

// The grid's places, the free 32nd among them, as stops of the arrow keys.
constexpr int GridPlaces = AlphabetOrderLesson::PlaceCount + 1;

int AlphabetOrderLesson::nearestPlace(const glm::dvec3& p) {
  int best = 0;
  for (int i = 1; i < GridPlaces; ++i)
    if (glm::distance(glm::dvec2(place(i)), glm::dvec2(p)) < glm::distance(glm::dvec2(place(best)), glm::dvec2(p)))
      best = i;
  return best;
}

std::vector<KeyStop> AlphabetOrderLesson::keyStops() const {
  std::vector<KeyStop> stops;
  if (heldByKey()) {
    for (int i = 0; i < GridPlaces; ++i) stops.push_back(KeyStop::place(i, place(i), 1));
    return stops;
  }
  const auto& list = renderer.objects;
  for (std::size_t i = 2; i < list.size(); ++i)
    if (!list[i]->Locked) stops.push_back(KeyStop::block(list[i]));
  return stops;
}

bool AlphabetOrderLesson::onKey(const platform::KeyEvent& key, const std::optional<KeyStop>& at) {
  using platform::Key;
  if (!heldByKey()) {
    if (key.key != Key::Enter || key.repeat || !at || at->blocks.empty()) return false;
    const auto block = at->blocks.front();
    if (!holdByKey(block)) return false;
    // The arrows now carry it, from the place where it lies.
    const int from = nearestPlace(glm::dvec3(block->posX, block->posY, block->posZ));
    frame.setKeyStop(KeyStop::place(from, place(from), 1));
    return true;
  }
  // Copied, since putDown still needs the block after letGo() has ended the hold.
  const auto held = picked->obj;
  const auto putDown = [&] {
    letGo();
    if (held->Locked)
      frame.clearKeyStop();
    else
      frame.setKeyStop(KeyStop::block(held));
  };
  switch (key.key) {
    case Key::Enter:
      // A repeat is used up without effect; otherwise keeping Enter down after taking a block
      // would put it straight down again.
      if (!key.repeat) putDown();
      return true;
    case Key::Escape:
      if (key.repeat) return true;
      // The block goes back before it is let go, so the release finds it where the press did.
      moveHeldTo(glm::dvec2(dragStart_));
      putDown();
      return true;
    default:
      if (!frame.moveCursor(key.key)) return false;
      if (const auto to = frame.keyStop()) moveHeldTo(glm::dvec2(to->at));
      // Placed on the way: it is let go, and the arrows go over the blocks again.
      if (held->Locked) putDown();
      return true;
  }
}

void AlphabetOrderLesson::onEntry() {
  resetGoal();
  hideHint();
}

void AlphabetOrderLesson::resetGoal() {
  Quiz_Mode = false;
  QuestionCounter = 0;
  PlaceTaken = false;
  comp.progressFill->setScaleX(0);
}

void AlphabetOrderLesson::MouseClickedObject(const PickResult& pick) {
  PlaceTaken = false;
  const render::Object3D& block = *pick.obj;
  dragStart_ = glm::dvec3(block.posX, block.posY, block.posZ);
  if (!block.TargetPosition) return;
  for (const auto& other : objects()) {
    // The pressed block is skipped, or one starting near its target would count as occupying its
    // own place; the table is skipped as not selectable.
    if (other == pick.obj || !other->IsSelectable) continue;
    // The reach of 1.35 stays under the column spacing of 1.4 and the row spacing of 1.7, so a
    // block lying squarely on a neighbouring place does not count.
    if (near(*other, *block.TargetPosition, TakenReach, TakenDepth)) {
      PlaceTaken = true;
      return;
    }
  }
}

void AlphabetOrderLesson::MouseDraggingObject(const PickResult& pick) {
  render::Object3D& block = *pick.obj;
  // PlaceTaken is not worked out again during a drag, so a place occupied at the press stays
  // closed until the next press. The Locked test keeps later steps of the same drag from counting
  // the block twice.
  if (PlaceTaken || block.Locked || !block.TargetPosition) return;
  if (near(block, *block.TargetPosition, LockReach, LockReach)) lock(block);
}

void AlphabetOrderLesson::MouseUp(const PickResult& pick) {
  render::Object3D& block = *pick.obj;
  // Lying on another block: back to where the drag began.
  if (block.Locked || block.posZ <= BoardZ) return;
  block.posX = dragStart_.x;
  block.posY = dragStart_.y;
  block.posZ = dragStart_.z;
  effects_.play(NotThereSound);
}

void AlphabetOrderLesson::lock(render::Object3D& block) {
  const glm::dvec3 t = *block.TargetPosition;
  block.posX = t.x;
  block.posY = t.y;
  block.posZ = t.z;
  // The pressed look stays until the release.
  board::writePosition(block);
  block.Locked = true;
  AnswerFeedback::markRight(block);
  ++QuestionCounter;
  const int goal = static_cast<int>(TargetsPositions.size());
  // The count is already raised, so with 31 blocks the 30th lock returns here and the 31st goes on
  // to the ending below.
  if (QuestionCounter < goal) {
    showCount();
    TextReader.PlaySoundList({PraiseSound, DrumsSound});
    return;
  }
  TextReader.PlaySoundList({PraiseSound, DrumsSound, EndSound});
  frame.progress().tableFinished();
  frame.showEndOfLesson();
  comp.progressFill->setScaleX(1);
}

void AlphabetOrderLesson::showHint() {
  const bool script = frame.ScriptMode();
  // Both charts are set each time, so one left over from the other letter style cannot stay shown.
  frame.setShown(comp[Ui::Hint2], script);
  frame.setShown(comp[Ui::Hint], !script);
}

void AlphabetOrderLesson::hideHint() {
  frame.setShown(comp[Ui::Hint], false);
  frame.setShown(comp[Ui::Hint2], false);
}

void AlphabetOrderLesson::reviewLesson() {
  // The reset comes before the rebuild, which counts the blocks that start at home; done
  // afterwards, it would wipe that count.
  resetGoal();
  frame.hideEndOfLesson();
  // The music as the learner left it (the goal silenced it for the praise).
  frame.restartMusic();
  rebuildBoard();
}

}  // namespace lumeno
