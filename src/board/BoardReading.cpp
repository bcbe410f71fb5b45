#include "board/BoardReading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>

namespace lumeno::board {

namespace {

constexpr double BoardZ = -22;
// The vertical bound of under and over is the snap spacing itself; a snapped
// mark lies on it up to rounding.
constexpr double SpacingTolerance = 1e-6;

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

template <std::size_t N>
bool among(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return sameName(name, n); });
}

constexpr std::array<std::string_view, 10> UnderMarks = {"Chataf_kamaz", "Chataf_patach", "Chataf_segol",
                                                         "Chirik_Chaser", "Kubutz",        "Shva",
                                                         "Segol",         "Zere",          "Kamaz",
                                                         "Patach"};
constexpr std::array<std::string_view, 4> RowMarks = {"Chirik_male", "Cholam_male", "shuruk", "Cholam_chaser"};

}  // namespace

bool isNikud(std::string_view name) { return among(name, UnderMarks); }
bool isNikudMale(std::string_view name) { return among(name, RowMarks); }

bool BoardReading::beside(const render::Object3D& b, const render::Object3D& a) const {
  return std::abs(b.posX - a.posX) < 1.48 * scale_ && std::abs(b.posY - a.posY) < 1.1 * scale_;
}

bool BoardReading::under(const render::Object3D& b, const render::Object3D& a) const {
  return std::abs(b.posX - a.posX) < 0.9 * scale_ && b.posY < a.posY &&
         std::abs(b.posY - a.posY) <= 1.65 * scale_ + SpacingTolerance;
}

bool BoardReading::over(const render::Object3D& b, const render::Object3D& a) const { return under(a, b); }

bool BoardReading::deleteItem(Objects& objects, const render::Object3D* block) const {
  for (std::size_t i = fixed_; i < objects.size(); ++i)
    if (objects[i].get() == block) {
      objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

std::optional<HavaraTokens> BoardReading::readRow(Objects& objects, const render::Object3D* released,
                                                  std::vector<TokenBlocks>* blocks) const {
  if (blocks) blocks->clear();
  if (!released || released->isBackGroundObject || released->posZ > BoardZ + scale_) return std::nullopt;
  const auto builtBegin = objects.begin() + static_cast<std::ptrdiff_t>(std::min(fixed_, objects.size()));
  if (std::none_of(builtBegin, objects.end(), [&](const auto& o) { return o.get() == released; }))
    return std::nullopt;

  // The row set: built blocks lying on the board (not stacked), in list
  // order. It keeps blocks that the walks remove, for the rest of this read.
  // It holds its blocks, so that a block taken off the list stays alive
  // until the read is over.
  std::vector<std::shared_ptr<render::Object3D>> row;
  for (auto it = builtBegin; it != objects.end(); ++it)
    if ((*it)->posZ == BoardZ) row.push_back(*it);
  std::set<const render::Object3D*> removed;
  auto removeMark = [&](const render::Object3D* mark) {
    if (removed.insert(mark).second) deleteItem(objects, mark);
  };

  // A released under-mark reads the row of the letter over it.
  const render::Object3D* anchor = released;
  if (isNikud(anchor->Name)) {
    for (const auto& b : row)
      if (over(*b, *anchor)) {
        anchor = b.get();
        break;
      }
  }
  if (isNikud(anchor->Name)) return std::nullopt;

  // The first block beside the anchor on one side, in list order.
  auto nextBeside = [&](const render::Object3D* from, bool toTheRight) -> const render::Object3D* {
    for (const auto& b : row)
      if (b.get() != from && beside(*b, *from) && (toTheRight ? b->posX > from->posX : b->posX < from->posX))
        return b.get();
    return nullptr;
  };
  // Walk right to the row's first block in reading order; an under-mark
  // standing in the row is taken off and ends the walk.
  for (const render::Object3D* b = nextBeside(anchor, true); b; b = nextBeside(anchor, true)) {
    if (isNikud(b->Name)) {
      removeMark(b);
      break;
    }
    anchor = b;
  }
  // Walk left, making the columns.
  std::vector<const render::Object3D*> heads{anchor};
  for (const render::Object3D* b = nextBeside(anchor, false); b; b = nextBeside(anchor, false)) {
    if (isNikud(b->Name)) {
      removeMark(b);
      break;
    }
    heads.push_back(b);
    anchor = b;
  }

  // Attach to each column the first block under its head, when that is an
  // under-mark that may be read with it: not under a row mark, and not when
  // the next column is a row mark (but hiriq before a hiriq male is).
  std::vector<const render::Object3D*> marks(heads.size(), nullptr);
  for (std::size_t j = 0; j < heads.size(); ++j) {
    const render::Object3D* h = heads[j];
    const render::Object3D* candidate = nullptr;
    for (const auto& b : row)
      if (!removed.count(b.get()) && under(*b, *h)) {
        candidate = b.get();
        break;
      }
    if (!candidate || !isNikud(candidate->Name) || isNikudMale(h->Name)) continue;
    if (j + 1 < heads.size() && isNikudMale(heads[j + 1]->Name) &&
        !(sameName(candidate->Name, "Chirik_Chaser") && sameName(heads[j + 1]->Name, "Chirik_male")))
      continue;
    marks[j] = candidate;
  }

  // Everything else built on the board goes.
  std::set<const render::Object3D*> keep(heads.begin(), heads.end());
  for (const auto* m : marks)
    if (m) keep.insert(m);
  // (The walks may have shortened the list: its built part starts anew.)
  const auto built = objects.begin() + static_cast<std::ptrdiff_t>(std::min(fixed_, objects.size()));
  objects.erase(std::remove_if(built, objects.end(), [&](const auto& o) { return !keep.count(o.get()); }),
                objects.end());

  // The tokens, column by column, with the blocks each was read from.
  auto held = [&](const render::Object3D* b) {
    for (const auto& r : row)
      if (r.get() == b) return r;
    return std::shared_ptr<render::Object3D>{};
  };
  HavaraTokens tokens;
  std::vector<TokenBlocks> from;
  for (std::size_t j = 0; j < heads.size(); ++j) {
    const std::string& n = heads[j]->Name;
    if (isNikudMale(n)) {
      if (!tokens.empty() && j > 0 && !isNikudMale(heads[j - 1]->Name)) {
        tokens.back() += "-" + n;
        from.back().push_back(held(heads[j]));
      } else if (tokens.empty() && sameName(n, "shuruk")) {
        tokens.push_back(n);
        from.push_back({held(heads[j])});
      }
      continue;
    }
    if (const render::Object3D* m = marks[j]) {
      if (j + 1 < heads.size() && sameName(heads[j + 1]->Name, "Chirik_male") && sameName(m->Name, "Chirik_Chaser")) {
        tokens.push_back(n + "-Chirik_male");
        from.push_back({held(heads[j]), held(m), held(heads[j + 1])});
        ++j;
      } else {
        tokens.push_back(n + "-" + m->Name);
        from.push_back({held(heads[j]), held(m)});
      }
      continue;
    }
    tokens.push_back(n);
    from.push_back({held(heads[j])});
  }
  if (blocks) *blocks = std::move(from);
  return tokens;
}

}  // namespace lumeno::board
