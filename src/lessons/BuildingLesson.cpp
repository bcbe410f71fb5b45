/*
 * Lets the learner build rows from a palette of clonable blocks. Create_objects lays out the
 * backdrop and the palette; the blocks from index fixedObjects on are the built ones, the newest
 * last. The keys work through the same hold and let-go calls of the base: placeCopy and readRow
 * use them, with rowEnd and nextPlace finding positions from the built blocks. Deleting takes from
 * the end of the list and stops at fixedObjects, so the palette stays.
 */
#include "lessons/BuildingLesson.h"

#include <cmath>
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
  frame.keyStops = [this] { return keyStops(); };
  frame.onKey = [this](const platform::KeyEvent& key, const std::optional<KeyStop>& at) { return onKey(key, at); };
}

// Letter slot 9 has c = 1 and r = 2, giving x = 4.2 and y = 15.4. The marks' first row, r = 5,
// gives y = 23.2 - 6.5 = 16.7, level with the first letter row's 18 - 1.3. A slot outside both
// ranges has no place.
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
    // A slot without a name or a place gets no block but still takes up its number, so Index fits
    // both LettersList and TargetsPositions.
    if (!place || !LettersList[s]) continue;
    TargetsPositions[s].position = place;
    auto block = blocks_.block(*LettersList[s], *place, BlockScale);
    block->TargetPosition = *place;
    block->isClonable = true;
    block->Index = static_cast<int>(s);
    list.push_back(block);
  }
}

// ---- Keys ----

std::vector<std::shared_ptr<render::Object3D>> BuildingLesson::builtRow() const {
  std::vector<std::shared_ptr<render::Object3D>> row;
  const auto& list = renderer.objects;
  for (std::size_t i = fixedObjects; i < list.size(); ++i)
    if (list[i]->posZ == BoardZ) row.push_back(list[i]);
  return row;
}

// The newest letter picks the line, then the leftmost letter less than half a scale from its
// height is the end. Marks are passed over, so adding one does not move the end; with no letter
// built the result is nullptr.
std::shared_ptr<render::Object3D> BuildingLesson::rowEnd() const {
  const auto row = builtRow();
  std::shared_ptr<render::Object3D> newest;
  for (const auto& b : row)
    if (!isNikud(b->Name)) newest = b;
  if (!newest) return nullptr;
  std::shared_ptr<render::Object3D> end = newest;
  for (const auto& b : row)
    if (!isNikud(b->Name) && std::abs(b->posY - newest->posY) < 0.5 * scale && b->posX < end->posX) end = b;
  return end;
}

// With scale 1 and the end at (3, 5), a mark goes to (3, 3.35) and a letter to (1.62, 5).
glm::dvec2 BuildingLesson::nextPlace(const std::string& name) const {
  const auto end = rowEnd();
  if (!end) return RowStart;
  // The spacings at which the board snaps a block beside or under another.
  if (isNikud(name)) return {end->posX, end->posY - 1.65 * scale};
  return {end->posX - 1.38 * scale, end->posY};
}

void BuildingLesson::placeCopy(const std::shared_ptr<render::Object3D>& paletteBlock) {
  // Worked out before the block is taken, so that the held copy cannot count as the row's end.
  const glm::dvec2 to = nextPlace(paletteBlock->Name);
  if (!holdByKey(paletteBlock)) return;
  moveHeldTo(to);
  letGo();
}

void BuildingLesson::readRow() {
  const auto end = rowEnd();
  const auto row = builtRow();
  // With only marks built the first of them serves; with nothing built, nothing happens. The block
  // is taken and let go without a move, as in a click.
  const auto block = end ? end : row.empty() ? nullptr : row.front();
  if (block && holdByKey(block)) letGo();
}

std::vector<KeyStop> BuildingLesson::keyStops() const {
  std::vector<KeyStop> stops;
  const auto& list = renderer.objects;
  for (std::size_t i = 1; i < list.size() && i < fixedObjects; ++i) stops.push_back(KeyStop::block(list[i]));
  // The row: below the palette, so after it in reading order.
  KeyStop row = KeyStop::place(RowStop, glm::dvec3(RowStart, BoardZ), BlockScale);
  row.blocks = builtRow();
  // Without a letter the stop stays at RowStart, so the row can be reached even when empty.
  if (const auto end = rowEnd()) row.at = glm::dvec3(end->posX, end->posY, end->posZ);
  stops.push_back(row);
  return stops;
}

bool BuildingLesson::onKey(const platform::KeyEvent& key, const std::optional<KeyStop>& at) {
  using platform::Key;
  switch (key.key) {
    case Key::Enter:
      // A repeat is used up, so one press places one copy; Backspace has no such test and goes on
      // deleting while held.
      if (key.repeat) return true;
      if (at && at->id != RowStop && !at->blocks.empty())
        placeCopy(at->blocks.front());
      else
        readRow();
      return true;
    case Key::Backspace:
      DeleteOne();
      return true;
    case Key::Space:
      return !key.repeat && sayAgain();
    default:
      return false;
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
  // Read here, so the button must already stand in its normal place when the controls are wired;
  // leaving full screen puts it back there.
  erasePlace_ = Point{comp[Ui::Erase_btn]->x(), comp[Ui::Erase_btn]->y()};
  frame.onFullScreenStarted = [this] {
    comp[Ui::Erase_btn]->setPosition(eraseCorner_.x, eraseCorner_.y);
    comp[Ui::Erase_btn]->setVisible(true);
  };
  frame.onFullScreenEnding = [this] { comp[Ui::Erase_btn]->setPosition(erasePlace_.x, erasePlace_.y); };
}

}  // namespace lumeno
