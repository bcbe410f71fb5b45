// Fuzz target for the board's drop and read steps. Each input is a run of
// actions on a building lesson's board: the backdrop and the palette of 31
// letters and 14 marks first (the 46 fixed objects), then the blocks the
// learner builds, named from the palette or not (other case, other names,
// any bytes), placed at, just inside and just outside the distances where
// blocks stack, snap and read together. The actions are the board's own
// steps: a copy dropped from the palette, a drag of a built or a palette
// block (limits, stacking, snapping at every step; at the release the read,
// then the final snap with freezing, or the copy and the palette block sent
// home), a press and release that only reads, a deletion, and a read of a
// block that is not on the board. A read's tokens go through the speech
// engine as the board reads them aloud. Drops come to rest as in the
// building lessons (BoardPlacement::settle): a copy that cannot stay is
// taken off, a built block with no place goes back where its drag began.
//
// Built with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer;
// it traps when the palette changes (another object, name, place, home or
// flag in one of the first 46 places), when a read keeps a built block that
// does not lie on the board level, when a fixed object is read or deleted,
// when a read that reads nothing removes something, when the list holds
// an object twice, or when a built block on the board level covers another
// built block or a palette block, or rests above the building band.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/BlockPose.h"
#include "board/BoardPlacement.h"
#include "board/BoardReading.h"
#include "platform/Utf8.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"
#include "speech/HavaraWriter.h"

using namespace lumeno;
using board::BoardPlacement;
using board::BoardReading;
using Objects = BoardReading::Objects;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The palette as the building lessons lay it out: the letters in slots 0 to
// 30 (rows of 8 from the top right), the marks in slots 32 to 45 (rows of 4
// at the top left).
constexpr std::array<const char*, 31> Letters = {
    "Alef", "Bet",       "Vet",        "Gimel",       "Daled", "Hei",       "Vav",  "Zain",      "Chet",   "Tet", "Yud",
    "Kaf",  "Chaf",      "Chaf_sofit", "Lamed",       "Mem",   "Mem_sofit", "Nun",  "Nun_sofit", "Samech", "Ain", "Pei",
    "Fei",  "Fei_sofit", "Tzadi",      "Tzadi_sofit", "Kuf",   "Reish",     "Shin", "Sin",       "Taf"};
constexpr std::array<const char*, 14> Marks = {
    "Chataf_kamaz", "Chataf_patach", "Chataf_segol", "Chirik_Chaser", "Chirik_male", "Cholam_chaser", "Cholam_male",
    "shuruk",       "Kubutz",        "Shva",         "Segol",         "Zere",        "Kamaz",         "Patach"};
constexpr double PaletteScale = 0.7;
constexpr glm::dvec2 TopLeftLimit{-7.2, 17.5};
constexpr glm::dvec2 BottomRightLimit{5.7, 8.52};
constexpr std::size_t MaxBuilt = 80;
constexpr int MaxActions = 64;

// Names that are no palette block's, and names that the reading rules look
// for in other forms.
constexpr std::array<const char*, 12> OtherNames = {
    "BackGround", "",          "-", "Shuruk", "CHIRIK_MALE",      "kamaz",
    "Kamaz-Shva", "Bet-Kamaz", " ", "\n",     "\xD7\x91\xD6\xB8", "\xFF\xFE"};

// Distances where the board's rules change, in block scales: stacking (1.3,
// 1.5), snapping (0.8, 0.9, 1.1, 2.7, 2.95 and the snapped spacings 1.38 and
// 1.65), reading (0.9, 1.1, 1.48, 1.65).
constexpr std::array<double, 13> Thresholds = {0, 0.8, 0.9, 1.1, 1.2, 1.3, 1.38, 1.48, 1.5, 1.65, 2.7, 2.95, 3.5};

std::shared_ptr<render::Object3D> makeBlock(const std::string& name, glm::dvec3 at, double scale) {
  auto block = std::make_shared<render::Object3D>();
  block->Name = name;
  block->posX = at.x;
  block->posY = at.y;
  block->posZ = at.z;
  block->scaleX = block->scaleY = block->scaleZ = scale;
  board::showReleased(*block);
  return block;
}

// One fixed object as it must stay.
struct Fixed {
  const render::Object3D* object;
  std::string name;
  double x, y, z;
  std::optional<glm::dvec3> home;
  bool clonable, snapping, lockOnSnap, locked, selectable, backdrop;

  explicit Fixed(const render::Object3D& o)
      : object(&o),
        name(o.Name),
        x(o.posX),
        y(o.posY),
        z(o.posZ),
        home(o.TargetPosition),
        clonable(o.isClonable),
        snapping(o.isSnapping),
        lockOnSnap(o.LockOnSnap),
        locked(o.Locked),
        selectable(o.IsSelectable),
        backdrop(o.isBackGroundObject) {}

  bool unchanged(const render::Object3D& o) const {
    return &o == object && o.Name == name && o.posX == x && o.posY == y && o.posZ == z && o.TargetPosition == home &&
           o.isClonable == clonable && o.isSnapping == snapping && o.LockOnSnap == lockOnSnap && o.Locked == locked &&
           o.IsSelectable == selectable && o.isBackGroundObject == backdrop;
  }
};

class Board {
 public:
  explicit Board(FuzzedDataProvider& data)
      : data_(data),
        scale_(pickScale()),
        buildTop_(data_.ConsumeBool() ? 12.0 : std::numeric_limits<double>::infinity()),
        placement_(scale_, TopLeftLimit, BottomRightLimit, buildTop_),
        reading_(scale_, BoardReading::FixedObjects) {
    auto backdrop = makeBlock("BackGround", {0, 16.8, -30}, 1);
    backdrop->isBackGroundObject = true;
    backdrop->IsSelectable = false;
    objects_.push_back(backdrop);
    for (std::size_t s = 0; s < Letters.size(); ++s)
      addPaletteBlock(Letters[s], {5.3 - 1.1 * double(s % 8), 18 - 1.3 * double(1 + s / 8), BoardZ});
    for (std::size_t m = 0; m < Marks.size(); ++m) {
      const std::size_t s = 32 + m;
      addPaletteBlock(Marks[m], {-3.5 - 1.1 * double(s % 4), 23.2 - 1.3 * double(5 + m / 4), BoardZ});
    }
    require(objects_.size() == BoardReading::FixedObjects);
    for (const auto& o : objects_) fixed_.emplace_back(*o);
  }

  void run() {
    for (int step = 0; step < MaxActions && data_.remaining_bytes() > 0; ++step) {
      switch (data_.ConsumeIntegralInRange(0, 6)) {
        case 0:
          dropCopy();
          break;
        case 6:
          buildRow();
          break;
        case 1:
          dragBuilt();
          break;
        case 2:
          dragPalette();
          break;
        case 3:
          pressAndRelease();
          break;
        case 4:
          deleteOne();
          break;
        case 5:
          readStranger();
          break;
      }
      checkList();
    }
  }

 private:
  static constexpr double BoardZ = BoardPlacement::BoardZ;

  double pickScale() {
    switch (data_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return 1;
      case 1:
        return data_.ConsumeFloatingPointInRange(0.2, 1.6);
      default:
        return PaletteScale;
    }
  }

  void addPaletteBlock(const char* name, glm::dvec3 slot) {
    auto block = makeBlock(name, slot, PaletteScale);
    block->TargetPosition = slot;
    block->isClonable = true;
    block->Index = static_cast<int>(objects_.size() - 1);
    objects_.push_back(block);
  }

  std::string pickName() {
    const int kind = data_.ConsumeIntegralInRange(0, 9);
    if (kind <= 6) {
      const std::size_t i = data_.ConsumeIntegralInRange<std::size_t>(0, Letters.size() + Marks.size() - 1);
      return i < Letters.size() ? Letters[i] : Marks[i - Letters.size()];
    }
    if (kind == 7) {  // a palette name in another case
      const std::size_t i = data_.ConsumeIntegralInRange<std::size_t>(0, Marks.size() - 1);
      std::string name = Marks[i];
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return name;
    }
    if (kind == 8) return OtherNames[data_.ConsumeIntegralInRange<std::size_t>(0, OtherNames.size() - 1)];
    return data_.ConsumeRandomLengthString(16);
  }

  // Nothing, a rounding's worth either way, or up to a fifth of a unit.
  double nudge() {
    switch (data_.ConsumeIntegralInRange(0, 4)) {
      case 0:
        return -1e-6;
      case 1:
        return 1e-6;
      case 2:
        return data_.ConsumeFloatingPointInRange(-0.2, 0.2);
      default:
        return 0;
    }
  }

  double offset() {
    const double t = Thresholds[data_.ConsumeIntegralInRange<std::size_t>(0, Thresholds.size() - 1)] * scale_;
    return (data_.ConsumeBool() ? 1 : -1) * (t + nudge());
  }

  // A point near an object of the board (any, the palette included), or
  // anywhere on and a little beyond the board.
  glm::dvec2 pickPoint() {
    if (data_.ConsumeBool()) {
      const auto& near = objects_[data_.ConsumeIntegralInRange<std::size_t>(1, objects_.size() - 1)];
      return {near->posX + offset(), near->posY + offset()};
    }
    return {data_.ConsumeFloatingPointInRange(TopLeftLimit.x - 1, BottomRightLimit.x + 1),
            data_.ConsumeFloatingPointInRange(BottomRightLimit.y - 1, TopLeftLimit.y + 1)};
  }

  std::size_t builtCount() const { return objects_.size() - BoardReading::FixedObjects; }

  // A copy lands where a palette block was dragged to (inside the limits,
  // on whatever it overlaps) and snaps, freezing with what it locks to.
  void dropCopy() { dropCopyAt(pickPoint(), pickName()); }

  void dropCopyAt(glm::dvec2 at, const std::string& name) {
    if (builtCount() >= MaxBuilt) return;
    auto copy = makeBlock(name, {at.x, at.y, BoardZ}, scale_);
    copy->LockOnSnap = true;
    copy->isSnapping = true;
    placement_.stopAtLimit(*copy);
    placement_.simulateCollision(objects_, *copy);
    copy->Index = static_cast<int>(objects_.size());
    objects_.push_back(copy);
    settleCopy(copy);
  }

  // A copy comes to rest, or is taken off again.
  void settleCopy(const std::shared_ptr<render::Object3D>& copy) {
    if (placement_.settle(objects_, *copy) != BoardPlacement::Rest::Placed) {
      require(reading_.deleteItem(objects_, copy.get()));
      return;
    }
    require(copy->posZ == BoardZ && copy->posY <= buildTop_ + 1e-9);
    board::writePosition(*copy);
  }

  // A row as a learner builds a word: columns from right to left about the
  // snapped spacing, each a letter or a mark, most with a mark under it.
  void buildRow() {
    glm::dvec2 at = pickPoint();
    const int columns = data_.ConsumeIntegralInRange(1, 6);
    for (int c = 0; c < columns; ++c) {
      const bool mark = data_.ConsumeIntegralInRange(0, 3) == 0;
      dropCopyAt(at, mark ? Marks[data_.ConsumeIntegralInRange<std::size_t>(0, Marks.size() - 1)] : pickName());
      if (data_.ConsumeIntegralInRange(0, 3) != 0) {
        const glm::dvec2 under{at.x + nudge() * 0.5, at.y - 1.65 * scale_ + nudge()};
        dropCopyAt(under, Marks[data_.ConsumeIntegralInRange<std::size_t>(0, Marks.size() - 1)]);
      }
      at.x -= 1.38 * scale_ + nudge();
      at.y += nudge() * 0.5;
    }
  }

  // The steps of a drag: the block follows the pointer inside the limits,
  // rises over what it passes and snaps without freezing.
  void dragSteps(render::Object3D& block) {
    if (block.Locked) return;
    board::showPressed(block);
    const int steps = data_.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < steps; ++i) {
      const glm::dvec2 to = pickPoint();
      block.posX = to.x;
      block.posY = to.y;
      block.posZ = block.modelToWorld[3].z;
      placement_.stopAtLimit(block);
      placement_.simulateCollision(objects_, block);
      placement_.snap(objects_, block, false);
      board::writePosition(block);
    }
  }

  // A built block dragged comes to rest before its row is read: over the
  // palette it is taken off, with no place it goes back.
  void dragBuilt() {
    if (builtCount() == 0) return;
    auto block = objects_[data_.ConsumeIntegralInRange<std::size_t>(BoardReading::FixedObjects, objects_.size() - 1)];
    const glm::dvec3 start(block->posX, block->posY, block->posZ);
    const bool moves = !block->Locked;
    dragSteps(*block);
    if (moves) {
      switch (placement_.settle(objects_, *block)) {
        case BoardPlacement::Rest::Placed:
          break;
        case BoardPlacement::Rest::OverPalette:
          require(reading_.deleteItem(objects_, block.get()));
          return;
        case BoardPlacement::Rest::NoPlace:
          block->posX = start.x;
          block->posY = start.y;
          block->posZ = start.z;
          break;
      }
    }
    // The final snap only freezes: the block keeps where it rests.
    board::showReleased(*block);
    read(block.get());
    if (!onBoard(block.get())) return;
    const glm::dvec3 rest(block->posX, block->posY, block->posZ);
    placement_.snap(objects_, *block, true);
    block->posX = rest.x, block->posY = rest.y, block->posZ = rest.z;
    board::writePosition(*block);
  }

  // A palette block dragged away leaves a copy where it was let go and goes
  // back to its slot.
  void dragPalette() {
    auto block = objects_[data_.ConsumeIntegralInRange<std::size_t>(1, BoardReading::FixedObjects - 1)];
    dragSteps(*block);
    require(!reading_.readRow(objects_, block.get()));
    if (builtCount() < MaxBuilt) {
      auto copy = makeBlock(block->Name, {block->posX, block->posY, block->posZ}, scale_);
      copy->LockOnSnap = true;
      copy->isSnapping = true;
      copy->Index = static_cast<int>(objects_.size());
      objects_.push_back(copy);
      settleCopy(copy);
    }
    const glm::dvec3 home = *block->TargetPosition;
    block->posX = home.x;
    block->posY = home.y;
    block->posZ = home.z;
    board::showReleased(*block);
  }

  // (The released block is held, as the board holds its pick, while the
  // read may take it off the list.)
  void pressAndRelease() {
    const bool anyObject = builtCount() == 0 || data_.ConsumeIntegralInRange(0, 3) == 0;
    const std::size_t i =
        data_.ConsumeIntegralInRange<std::size_t>(anyObject ? 0 : BoardReading::FixedObjects, objects_.size() - 1);
    const auto block = objects_[i];
    const auto tokens = read(block.get());
    if (i < BoardReading::FixedObjects) require(!tokens);
  }

  void deleteOne() {
    const std::size_t i = data_.ConsumeIntegralInRange<std::size_t>(0, objects_.size() - 1);
    const bool built = i >= BoardReading::FixedObjects;
    const std::size_t before = objects_.size();
    const auto block = objects_[i];
    require(reading_.deleteItem(objects_, block.get()) == built);
    require(objects_.size() == before - (built ? 1 : 0));
  }

  void readStranger() {
    auto stranger = makeBlock(pickName(), {0, 12, BoardZ}, scale_);
    const std::size_t before = objects_.size();
    require(!reading_.readRow(objects_, stranger.get()));
    require(!reading_.readRow(objects_, nullptr));
    require(objects_.size() == before);
  }

  // The read of a release, and what the board does with its tokens.
  std::optional<HavaraTokens> read(const render::Object3D* released) {
    const std::size_t before = objects_.size();
    const auto tokens = reading_.readRow(objects_, released);
    checkPalette();
    if (!tokens) {
      require(objects_.size() == before);
      return tokens;
    }
    // What is left built is the row that was read: all of it on the board level.
    for (std::size_t i = BoardReading::FixedObjects; i < objects_.size(); ++i)
      require(objects_[i]->posZ <= BoardZ + scale_);
    const std::string text = HavaraWriter::Havara2text(*tokens);
    require(isValidUtf8(text));
    HavaraSounds::buildQueue(HavaraReader::txt2havara(text), "S");
    return tokens;
  }

  bool onBoard(const render::Object3D* block) const {
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == block; });
  }

  void checkPalette() const {
    require(objects_.size() >= fixed_.size());
    for (std::size_t i = 0; i < fixed_.size(); ++i) require(fixed_[i].unchanged(*objects_[i]));
  }

  void checkList() const {
    checkPalette();
    std::set<const render::Object3D*> seen;
    for (const auto& o : objects_) require(o && seen.insert(o.get()).second);
    // Nothing built rests on another block, on the palette or above the band.
    for (std::size_t i = BoardReading::FixedObjects; i < objects_.size(); ++i) {
      const auto& b = *objects_[i];
      if (b.posZ > BoardZ + scale_) continue;
      require(b.posY <= buildTop_ + 1e-9);
      for (std::size_t j = 1; j < objects_.size(); ++j)
        if (j != i && objects_[j]->posZ <= BoardZ + scale_) require(!placement_.covers(b, *objects_[j]));
    }
  }

  FuzzedDataProvider& data_;
  double scale_;
  double buildTop_;
  BoardPlacement placement_;
  BoardReading reading_;
  Objects objects_;
  std::vector<Fixed> fixed_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  Board board(provider);
  board.run();
  return 0;
}
