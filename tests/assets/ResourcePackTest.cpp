#include "platform/ResourcePack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using lumeno::platform::ResourcePack;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first; bits above the lowest 16 are dropped.
void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Record {
  std::string name;
  // Counted from the start of the whole pack, not from the start of the data.
  std::uint32_t offset;
  std::uint32_t size;
};

// Builds a pack by hand from the format description: header, index, then data.
Bytes handMade(const std::vector<Record>& records, const Bytes& data, std::uint32_t count) {
  Bytes b = {'L', 'M', 'N', 'P', 'A', 'C', 'K', '1'};
  // The count is written as given, not taken from records.size(), so a test can make the header
  // disagree with the index.
  put32(b, count);
  for (const auto& r : records) {
    put16(b, static_cast<std::uint32_t>(r.name.size()));
    b.insert(b.end(), r.name.begin(), r.name.end());
    put32(b, r.offset);
    put32(b, r.size);
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Two entries "a" = "XYZ" and "bc" = "12": header 12 + index (2+1+8) + (2+2+8) = 35.
Bytes goodPack() {
  return handMade({{"a", 35, 3}, {"bc", 38, 2}}, {'X', 'Y', 'Z', '1', '2'}, 2);
}

std::string str(std::span<const std::uint8_t> s) { return std::string(s.begin(), s.end()); }

TEST(ResourcePack, FindsEachEntryByName) {
  Bytes bytes = goodPack();
  ResourcePack pack;
  ASSERT_TRUE(pack.load(bytes));
  EXPECT_EQ(pack.names(), (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(str(pack.find("a")), "XYZ");
  EXPECT_EQ(str(pack.find("bc")), "12");
  // "b" is a prefix of "bc", so a lookup that compared only the first bytes would fail here.
  EXPECT_TRUE(pack.find("b").empty());
  EXPECT_TRUE(pack.find("").empty());
}

TEST(ResourcePack, ReadsWhatTheGeneratorsWriterWrites) {
  std::ifstream in(LUMENO_FIXTURE_DIR "/writer.pack", std::ios::binary);
  ASSERT_TRUE(in) << "fixture missing";
  // The extra parentheses keep this from being parsed as a function declaration.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ResourcePack pack;
  ASSERT_TRUE(pack.load(bytes));
  ASSERT_EQ(pack.size(), 3u);
  EXPECT_EQ(str(pack.find("alpha")), "first entry");
  // A missing name also gives an empty span, so the check of names() below is what shows that the
  // entry exists.
  EXPECT_TRUE(pack.find("empty").empty());
  EXPECT_EQ(pack.names()[1], "empty");
  // The length is given because the text starts with a zero byte, where a plain literal would end.
  EXPECT_EQ(str(pack.find("\xd7\x90\xd7\x9c\xd7\xa3")), std::string("\x00\x01\x02\xff", 4));
}

// A pack cut anywhere still gives the entries that lie whole before the cut,
// each with its own bytes: here "a" (bytes 35 to 38) from 38 bytes on; "bc"
// ends the pack, so every cut loses it.
TEST(ResourcePack, ACutPackKeepsTheEntriesThatAreWhole) {
  const Bytes bytes = goodPack();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that reading past it would be caught by
    // sanitizers and could not see the rest of the original.
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ResourcePack pack;
    EXPECT_FALSE(pack.load(cut)) << "length " << n;
    EXPECT_FALSE(pack.problems().empty()) << "length " << n;
    EXPECT_EQ(pack.names(), n >= 38 ? std::vector<std::string>{"a"} : std::vector<std::string>{}) << "length " << n;
    EXPECT_EQ(str(pack.find("a")), n >= 38 ? "XYZ" : "") << "length " << n;
    EXPECT_TRUE(pack.find("bc").empty()) << "length " << n;
  }
}

// A bad record costs its own entry, and the rest of the index only when the
// index itself can no longer be read.
TEST(ResourcePack, ADamagedIndexCostsOnlyWhatItCannotReach) {
  const Bytes data = {'X', 'Y', 'Z', '1', '2'};
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<std::string> kept;
    const char* problem;
  };
  Bytes badMagic = goodPack();
  badMagic[7] = '2';
  // Three entries, the middle one past the end: header 12 + index 11 + 12 + 11 = 46.
  const Bytes middle = handMade({{"a", 46, 3}, {"bc", 49, 900}, {"d", 49, 2}}, data, 3);
  std::vector<Case> cases = {
      {"wrong magic", badMagic, {}, "no picture pack"},
      {"count larger than the index", handMade({{"a", 35, 3}, {"bc", 38, 2}}, data, 3), {"a", "bc"},
       "breaks off after 2 of its 3 entries"},
      {"huge count", handMade({{"a", 23, 3}}, data, 0xFFFFFFFFu), {"a"}, "breaks off after 1 of"},
      {"entry past the end", handMade({{"a", 35, 3}, {"bc", 38, 3}}, data, 2), {"a"}, "'bc' runs past the end"},
      {"offset past the end", handMade({{"a", 35, 3}, {"bc", 900, 0}}, data, 2), {"a"}, "'bc' runs past"},
      {"offset plus size wraps around", handMade({{"a", 35, 3}, {"bc", 0xFFFFFFF0u, 0x20}}, data, 2), {"a"},
       "'bc' runs past"},
      {"the middle of three past the end", middle, {"a", "d"}, "'bc' runs past"},
      {"repeated name", handMade({{"a", 34, 3}, {"a", 37, 2}}, data, 2), {"a"}, "'a' is given twice"},
      {"empty name", handMade({{"", 34, 3}}, data, 1), {}, "breaks off after 0 of its 1"},
  };
  // A name length that runs past the end of the pack.
  Bytes longName = {'L', 'M', 'N', 'P', 'A', 'C', 'K', '1'};
  put32(longName, 1);
  put16(longName, 1000);
  longName.insert(longName.end(), {'a', 'b', 'c'});
  cases.push_back({"name past the end", longName, {}, "breaks off after 0"});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResourcePack pack;
    EXPECT_FALSE(pack.load(c.bytes));
    EXPECT_EQ(pack.names(), c.kept);
    ASSERT_EQ(pack.problems().size(), 1u);
    EXPECT_NE(pack.problems()[0].find(c.problem), std::string::npos) << pack.problems()[0];
    for (const auto& name : c.kept) EXPECT_FALSE(pack.find(name).empty()) << name;
  }
  ResourcePack pack;
  pack.load(middle);
  EXPECT_EQ(str(pack.find("a")), "XYZ");
  EXPECT_EQ(str(pack.find("d")), "12");
}

TEST(ResourcePack, AFailedLoadForgetsTheEarlierPack) {
  Bytes good = goodPack();
  Bytes bad = good;
  bad[0] = 'X';
  ResourcePack pack;
  ASSERT_TRUE(pack.load(good));
  EXPECT_FALSE(pack.load(bad));
  EXPECT_TRUE(pack.find("a").empty());
  EXPECT_TRUE(pack.names().empty());
}

TEST(ResourcePack, AnEmptyPackHasNoEntries) {
  Bytes bytes = handMade({}, {}, 0);
  ResourcePack pack;
  ASSERT_TRUE(pack.load(bytes));
  EXPECT_EQ(pack.size(), 0u);
}

}  // namespace
