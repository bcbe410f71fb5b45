#include "lessons/BuildingLesson.h"

#include <utility>

namespace lumeno {

BuildingLesson::BuildingLesson(Globals& globals, BlockList blocks, LessonFrame::Options options, Point eraseCorner)
    : BoardLesson(globals, std::move(options)),
      Alef_Bet_Letters(std::move(blocks)),
      effects_(globals.platform.sound),
      eraseCorner_(eraseCorner) {
  scale = BlockScale;
  ReadWhenClicked = true;
  joinRows = true;
  Player = std::make_unique<SoundsManager>(globals.platform.sound, globals.dialect);
}

std::optional<glm::dvec3> BuildingLesson::paletteSlot(int s) {
  if (s >= 0 && s < LetterSlots) {
    const int c = s % 8, r = 1 + s / 8;
    return glm::dvec3(5.3 - 1.1 * c, 18 - 1.3 * r, BoardZ);
  }
  if (s >= FirstMarkSlot && s < SlotCount) {
    const int c = s % 4, r = 5 + (s - FirstMarkSlot) / 4;
    return glm::dvec3(-3.5 - 1.1 * c, 23.2 - 1.3 * r, BoardZ);
  }
  return std::nullopt;
}

void BuildingLesson::Create_objects() {
  auto& list = objects();
  list.clear();
  list.push_back(blocks_.backdrop());
  LettersList = Alef_Bet_Letters;
  TargetsPositions.assign(LettersList.size(), Slot{});
  for (std::size_t s = 0; s < LettersList.size(); ++s) {
    TargetsPositions[s].name = LettersList[s];
    const auto place = paletteSlot(static_cast<int>(s));
    if (!place || !LettersList[s]) continue;
    TargetsPositions[s].position = place;
    auto block = blocks_.block(*LettersList[s], *place, BlockScale);
    block->TargetPosition = *place;
    block->isClonable = true;
    block->Index = static_cast<int>(s);
    list.push_back(block);
  }
}

void BuildingLesson::DropTakenOff() { effects_.play(std::string(UserInterface::PressSound)); }

void BuildingLesson::DeleteOne() {
  auto& list = objects();
  if (list.size() > fixedObjects) deleteItem(list.back().get());
}

void BuildingLesson::DeleteAll() {
  auto& list = objects();
  while (list.size() > fixedObjects) deleteItem(list.back().get());
}

void BuildingLesson::Showme() { frame.setShown(comp[Ui::Showme_btn], !comp[Ui::Showme_btn]->visible()); }

void BuildingLesson::wireBuildingControls() {
  comp[Ui::Erase_btn]->setDoubleClickEnabled(true);
  comp[Ui::Erase_btn]->addListener(EventType::Click, [this](Event& e) {
    e.consume();
    DeleteOne();
  });
  comp[Ui::Erase_btn]->addListener(EventType::DoubleClick, [this](Event& e) {
    e.consume();
    DeleteAll();
  });
  comp[Ui::HowItsDone_btn]->addListener(EventType::Press, [this](Event& e) {
    e.consume();
    Showme();
  });
  frame.addOverlay(comp[Ui::Showme_btn]);
  erasePlace_ = Point{comp[Ui::Erase_btn]->x(), comp[Ui::Erase_btn]->y()};
  frame.onFullScreenStarted = [this] {
    comp[Ui::Erase_btn]->setPosition(eraseCorner_.x, eraseCorner_.y);
    comp[Ui::Erase_btn]->setVisible(true);
  };
  frame.onFullScreenEnding = [this] { comp[Ui::Erase_btn]->setPosition(erasePlace_.x, erasePlace_.y); };
}

}  // namespace lumeno
