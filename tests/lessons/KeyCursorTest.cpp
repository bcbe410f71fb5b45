// The arrow keys' cursor over a board's stops: the reading order (rows from
// the top, each from the right), where each key goes from where, and what
// a first arrow does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lessons/KeyCursor.h"
#include "render/Object3D.h"

namespace lumeno::testing {
namespace {

using platform::Key;

// A board of named blocks; the stops are made from it in any order.
class KeyCursorTest : public ::testing::Test {
 protected:
  std::vector<std::shared_ptr<render::Object3D>> blocks;

  void block(const std::string& name, double x, double y) {
    auto b = std::make_shared<render::Object3D>();
    b->Name = name;
    b->posX = x;
    b->posY = y;
    blocks.push_back(b);
  }
  std::vector<KeyStop> stops() const {
    std::vector<KeyStop> out;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) out.push_back(KeyStop::block(*it));  // any order
    return out;
  }
  static std::string name(const std::optional<KeyStop>& s) {
    if (!s) return "-";
    return s->blocks.empty() ? "place " + std::to_string(s->id) : s->blocks.front()->Name;
  }
  std::string on() const { return name(cursor.find(stops())); }

  KeyCursor cursor;
};

// Two rows as a Hebrew board lays them out: the first at the top, each
// from the right (x falling), a block a little off its row's line still in
// it; the second row shorter and set to the right.
//   row 1 (y 2):    a (x 3)   b (x 1)   c (x -1, y 2.2)
//   row 2 (y 0):    d (x 2.5) e (x 0.2)
TEST_F(KeyCursorTest, ReadingOrderIsRowsFromTheTopEachFromTheRight) {
  block("e", 0.2, 0);
  block("c", -1, 2.2);
  block("a", 3, 2);
  block("d", 2.5, 0);
  block("b", 1, 2);
  std::vector<std::string> order;
  for (const auto& s : KeyCursor::inReadingOrder(stops())) order.push_back(name(s));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(KeyCursorTest, EachKeyGoesWhereTheReadingOrderSays) {
  block("a", 3, 2);
  block("b", 1, 2);
  block("c", -1, 2);
  block("d", 2.5, 0);
  block("e", 0.2, 0);
  struct Case {
    const char* from;
    Key key;
    const char* to;
  };
  const Case cases[] = {
      {"a", Key::Left, "b"},  {"c", Key::Left, "d"},   // on, and on into the next row
      {"e", Key::Left, "a"},                           // round the end
      {"b", Key::Right, "a"}, {"d", Key::Right, "c"},  // back, into the row before
      {"a", Key::Right, "e"},                          // round the start
      {"b", Key::Down, "e"},  {"c", Key::Down, "e"},   // the nearest below
      {"a", Key::Down, "d"},  {"d", Key::Up, "a"},     // the nearest above
      {"e", Key::Up, "b"},    {"a", Key::Up, "a"},     // nothing above: it stays
      {"e", Key::Down, "e"},  {"c", Key::Home, "a"},
      {"b", Key::End, "e"},
  };
  for (const Case& c : cases) {
    for (const auto& s : stops())
      if (name(s) == c.from) cursor.set(s);
    ASSERT_EQ(on(), c.from);
    EXPECT_TRUE(cursor.move(c.key, stops()));
    EXPECT_EQ(on(), c.to) << "from " << c.from;
  }
  EXPECT_FALSE(cursor.move(Key::Enter, stops())) << "not a key of the cursor";
  EXPECT_FALSE(cursor.move(Key::Left, {})) << "no stops";
}

// A first arrow puts the cursor on the first stop; after its stop has gone
// (a new board), on the stop nearest to where it was, and it does not move
// on from there with that key.
TEST_F(KeyCursorTest, AFirstArrowStartsAtTheFirstStopOrNearestToWhereItWas) {
  block("a", 3, 2);
  block("b", 1, 2);
  block("c", -1, 2);
  EXPECT_FALSE(cursor.active());
  EXPECT_TRUE(cursor.move(Key::Right, stops()));
  EXPECT_EQ(on(), "a");
  cursor.move(Key::Left, stops());
  cursor.move(Key::Left, stops());
  ASSERT_EQ(on(), "c");
  blocks.clear();  // a new board
  block("x", 2.9, 2);
  block("y", -0.8, 2.1);
  EXPECT_EQ(on(), "-");
  cursor.move(Key::Left, stops());
  EXPECT_EQ(on(), "y");
  cursor.clear();
  cursor.move(Key::Up, stops());
  EXPECT_EQ(on(), "y") << "cleared, it still starts near where it was";
}

// Places are told apart by their numbers, not by where they lie; a place
// and a block are never the same stop.
TEST_F(KeyCursorTest, PlacesAreKnownByTheirNumber) {
  std::vector<KeyStop> places = {KeyStop::place(0, {2, 0, 0}, 1), KeyStop::place(1, {0, 0, 0}, 1)};
  cursor.set(places[1]);
  places[1].at = {5, 5, 0};  // the same place, given again from elsewhere
  EXPECT_EQ(name(cursor.find(places)), "place 1");
  block("a", 0, 0);
  EXPECT_FALSE(KeyStop::block(blocks[0]).sameAs(places[1]));
  EXPECT_TRUE(places[0].sameAs(KeyStop::place(0, {9, 9, 9}, 2)));
}

}  // namespace
}  // namespace lumeno::testing
