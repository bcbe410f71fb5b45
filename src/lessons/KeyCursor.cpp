/*
 * Turns a loose list of board stops into rows and steps a cursor through them. Each move sorts the
 * given stops afresh, finds the current one by identity, works out the new row and place, and
 * stores the result through set. Only a weak reference or an id is kept, with the last position as
 * a fallback when the stop is gone.
 */
#include "lessons/KeyCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumeno {

// Copies the block's position as it is now, so a stop made before the block moves is out of date.
// The block must not be null.
KeyStop KeyStop::block(const std::shared_ptr<render::Object3D>& block) {
  KeyStop stop;
  stop.blocks = {block};
  stop.at = glm::dvec3(block->posX, block->posY, block->posZ);
  stop.size = block->size();
  return stop;
}

KeyStop KeyStop::place(int id, glm::dvec3 at, double size) {
  KeyStop stop;
  stop.at = at;
  stop.size = size;
  stop.id = id;
  return stop;
}

bool KeyStop::sameAs(const KeyStop& other) const {
  // An id on either side decides alone, so a stop with an id never equals a plain block's stop.
  if (id != NoId || other.id != NoId) return id == other.id;
  return !blocks.empty() && !other.blocks.empty() && blocks.front() == other.blocks.front();
}

namespace {

// The rows of stops in reading order: each row's stops from the right.
std::vector<std::vector<KeyStop>> rowsOf(std::vector<KeyStop> stops) {
  std::stable_sort(stops.begin(), stops.end(), [](const KeyStop& a, const KeyStop& b) { return a.at.y > b.at.y; });
  std::vector<std::vector<KeyStop>> rows;
  for (KeyStop& stop : stops) {
    // The distance is measured from the row's first, highest stop, not from the previous one. With
    // y of 10, 9.7 and 9.5, the third starts a new row: it is 0.5 below the first, though only 0.2
    // below the second.
    if (rows.empty() || rows.back().front().at.y - stop.at.y > KeyCursor::RowTolerance) rows.emplace_back();
    rows.back().push_back(std::move(stop));
  }
  // Sorting by x has to wait until the grouping is done, since the grouping relies on front()
  // being the highest stop.
  for (auto& row : rows)
    std::stable_sort(row.begin(), row.end(), [](const KeyStop& a, const KeyStop& b) { return a.at.x > b.at.x; });
  return rows;
}

// The stop of `row` whose x is nearest to `x` (the rightmost of equals).
std::size_t nearestInRow(const std::vector<KeyStop>& row, double x) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < row.size(); ++i)
    if (std::abs(row[i].at.x - x) < std::abs(row[best].at.x - x)) best = i;
  return best;
}

}  // namespace

std::vector<KeyStop> KeyCursor::inReadingOrder(std::vector<KeyStop> stops) {
  std::vector<KeyStop> order;
  for (auto& row : rowsOf(std::move(stops)))
    for (auto& stop : row) order.push_back(std::move(stop));
  return order;
}

bool KeyCursor::isOn(const KeyStop& stop) const {
  if (!on_) return false;
  if (on_->id != KeyStop::NoId || stop.id != KeyStop::NoId) return on_->id == stop.id;
  // A destroyed block locks to null and matches nothing, so the cursor counts as gone.
  const auto block = on_->block.lock();
  return block && !stop.blocks.empty() && stop.blocks.front() == block;
}

std::optional<KeyStop> KeyCursor::find(const std::vector<KeyStop>& stops) const {
  for (const KeyStop& stop : stops)
    if (isOn(stop)) return stop;
  return std::nullopt;
}

void KeyCursor::set(const KeyStop& stop) {
  On on;
  if (!stop.blocks.empty()) on.block = stop.blocks.front();
  on.id = stop.id;
  on_ = on;
  // Outlives clear(), which resets only on_.
  last_ = stop.at;
}

bool KeyCursor::move(platform::Key key, const std::vector<KeyStop>& stops) {
  using platform::Key;
  if (key != Key::Left && key != Key::Right && key != Key::Up && key != Key::Down && key != Key::Home &&
      key != Key::End)
    return false;
  const auto rows = rowsOf(stops);
  if (rows.empty()) return false;
  // Where the cursor is: its row and its place in it.
  std::optional<std::pair<std::size_t, std::size_t>> here;
  for (std::size_t r = 0; r < rows.size() && !here; ++r)
    for (std::size_t i = 0; i < rows[r].size(); ++i)
      if (isOn(rows[r][i])) {
        here = std::make_pair(r, i);
        break;
      }
  if (!here) {
    // A first arrow: the stop nearest to where the cursor was, or the first.
    std::pair<std::size_t, std::size_t> start{0, 0};
    // The key's direction plays no part here: even End only puts the cursor back on the board, and
    // the next key moves it.
    if (last_) {
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
          const double d = std::hypot(rows[r][i].at.x - last_->x, rows[r][i].at.y - last_->y);
          if (d < best) best = d, start = {r, i};
        }
    }
    set(rows[start.first][start.second]);
    return true;
  }
  auto [r, i] = *here;
  const std::size_t lastRow = rows.size() - 1;
  switch (key) {
    case Key::Left:  // on in reading order
      // With rows of 3 and 2 stops, Left from the third stop goes to row 1, place 0, and from the
      // last stop back to row 0, place 0.
      if (i + 1 < rows[r].size())
        ++i;
      else
        r = r < lastRow ? r + 1 : 0, i = 0;
      break;
    case Key::Right:  // back in reading order
      // When stepping to another row, r is assigned before i, because i takes its value from the
      // new row's length.
      if (i > 0)
        --i;
      else
        r = r > 0 ? r - 1 : lastRow, i = rows[r].size() - 1;
      break;
    case Key::Up:
    case Key::Down: {
      const double x = rows[r][i].at.x;
      // Up and Down do not wrap: at the edge the cursor stays put, yet move still returns true.
      if (key == Key::Up && r > 0) --r;
      else if (key == Key::Down && r < lastRow) ++r;
      else break;
      i = nearestInRow(rows[r], x);
      break;
    }
    case Key::Home:
      r = 0, i = 0;
      break;
    default:  // End
      r = lastRow, i = rows[r].size() - 1;
      break;
  }
  set(rows[r][i]);
  return true;
}

}  // namespace lumeno
