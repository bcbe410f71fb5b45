// The progress record's text: everything a record holds comes back from its
// text unchanged, and a text that breaks the format is refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ProgressRecord.h"

using lumeno::ProgressParse;
using lumeno::ProgressRecord;

namespace {

using Outcome = ProgressParse::Outcome;

// Builds the record for the round trip, with entries of each kind: quizzes, tables, words, found
// cells and readings. The learner's name stays empty. Lesson numbers must lie in 1 to 9, because
// the pointer from lesson() is dereferenced unchecked here.
ProgressRecord fullRecord() {
  ProgressRecord r;
  // A reference, so that what is set below lands in the record itself and not in a copy.
  auto& l1 = *r.lesson(1);
  l1.finished = true;
  l1.opened = 5;
  l1.finishes = 2;
  l1.lastOpened = "2027-01-05T16:20";
  l1.quizzes.push_back({"2027-01-05T16:20", 95.25, 3, {1.2, 0.85, 0, 12.5}});
  // A quiz without answer times: its line ends after the third value, and reading it back must
  // give an empty list, not an error for missing fields.
  l1.quizzes.push_back({"2027-01-06T08:01", 80, 0, {}});
  auto& l2 = *r.lesson(2);
  l2.opened = 1;
  l2.tables.push_back({"2027-01-05T16:30", 120.5});
  auto& l7 = *r.lesson(7);
  l7.opened = 2;
  l7.words.push_back({"2027-01-05T16:40", 2, "I_fear"});
  l7.words.push_back({"2027-01-05T16:41", 1, "100% sure\n"});  // escaped on the way out
  // Lesson 9 has a last opening but no counts and no entries. It still needs its own line in the
  // text, or the comparison after parsing would fail.
  r.lesson(9)->lastOpened = "2027-01-07T10:00";
  // Found positions are listed in ascending order without repeats, since parsing refuses any other
  // order.
  r.found[ProgressRecord::Psalm126] = {0, 3, 5};
  r.found[ProgressRecord::Psalm23] = {49};
  r.readings.push_back({"2027-01-05T17:00", 32.5, "psalm121"});
  return r;
}

// Formats the full record, parses the text and compares the two with the record's own ==, so a
// field that is dropped or rounded on the way shows up as a difference.
TEST(ProgressRecord, EverythingItHoldsComesBackFromItsText) {
  const ProgressRecord record = fullRecord();
  const std::string text = record.format();
  const ProgressParse parsed = ProgressRecord::parse(text);
  ASSERT_EQ(parsed.outcome, Outcome::Read) << parsed.why << "\n" << text;
  EXPECT_EQ(parsed.version, ProgressRecord::FormatVersion);
  EXPECT_TRUE(*parsed.record == record) << text;
  // Untouched lessons write nothing; the text ends with its end line.
  EXPECT_EQ(text.find("lesson 3 "), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "end\n");
}

TEST(ProgressRecord, TheTextIsTheOneTheFormatSays) {
  // Written from the format's own description: a reader of the file (a
  // teacher's script, the next version) can rely on it.
  ProgressRecord r;
  r.lesson(1)->finished = true;
  r.lesson(1)->opened = 5;
  r.lesson(1)->finishes = 2;
  r.lesson(1)->lastOpened = "2027-01-05T16:20";
  r.lesson(1)->quizzes.push_back({"2027-01-05T16:20", 95.25, 3, {1.2, 0.85}});
  // Lesson 6 gets nothing but a word, yet the expected text has a lesson line for it before the
  // word line: zeros for the counts and "-" for the time that was never set.
  r.lesson(6)->words.push_back({"2027-01-05T16:40", 2, "I_fear"});
  r.found[126] = {0, 3, 5};
  // Spaces separate fields, so the one inside the name has to come out as %20.
  r.learner = "Dana Cohen";
  EXPECT_EQ(r.format(),
            "lumeno-progress 2\n"
            "learner Dana%20Cohen\n"
            "lesson 1 1 5 2 2027-01-05T16:20\n"
            "quiz 1 2027-01-05T16:20 95.25 3 1.2 0.85\n"
            "lesson 6 0 0 0 -\n"
            "word 6 2027-01-05T16:40 2 I_fear\n"
            "found 126 0 3 5\n"
            "end\n");
}

// An empty record has neither a learner line nor lesson lines. Its two lines must still parse as
// Read, which sets it apart from an empty text, which counts as damaged.
TEST(ProgressRecord, AnEmptyRecordIsOnlyItsFrame) {
  EXPECT_EQ(ProgressRecord{}.format(), "lumeno-progress 2\nend\n");
  const ProgressParse parsed = ProgressRecord::parse("lumeno-progress 2\nend\n");
  ASSERT_EQ(parsed.outcome, Outcome::Read);
  EXPECT_TRUE(parsed.record->empty());
}

TEST(ProgressRecord, LineEndsOfEitherKindAndAMissingLastBreakAreRead) {
  // The first text uses CR LF throughout; the second stops right after "end" with no line break.
  // Both must give the same lesson 4, opened once.
  for (const char* text : {"lumeno-progress 1\r\nlesson 4 0 1 0 -\r\nend\r\n", "lumeno-progress 1\nlesson 4 0 1 0 -\nend"}) {
    const ProgressParse parsed = ProgressRecord::parse(text);
    ASSERT_EQ(parsed.outcome, Outcome::Read) << parsed.why;
    EXPECT_EQ(parsed.record->lesson(4)->opened, 1);
  }
}

TEST(ProgressRecord, AnyBrokenRuleDamagesTheWholeText) {
  struct Case {
    std::string text;
    std::string why;  // a part of the reason given
  };
  const std::string head = "lumeno-progress 1\n";
  const std::vector<Case> cases = {
      {"", "empty"},
      {"\n", "empty"},
      {"hello\n", "no progress record"},
      {"lumeno-progress\nend\n", "no progress record"},
      {"lumeno-progress one\nend\n", "no version"},
      {"lumeno-progress 0\nend\n", "no version"},
      {head, "cut short"},
      {head + "lesson 1 1 5 2 2027-01-05T16:20\n", "cut short"},
      {head + "end\nlesson 1 1 5 2 -\n", "after the end"},
      {head + "end\n\n\n", "after the end"},
      {head + "lesson 10 0 0 0 -\nend\n", "out of range"},
      {head + "lesson 1 2 0 0 -\nend\n", "out of range"},
      {head + "lesson 1 0 -1 0 -\nend\n", "out of range"},
      {head + "lesson 1 0 x 0 -\nend\n", "no whole number"},
      {head + "lesson 1 0 0 0 yesterday\nend\n", "no time"},
      {head + "lesson 1 0 0 0 2027-01-05 16:20\nend\n", "too many fields"},
      {head + "lesson 1 0 0 0 -\nlesson 1 0 0 0 -\nend\n", "twice"},
      {head + "quiz 2 2027-01-05T16:20 9 0 1\nend\n", "has no quiz"},
      {head + "quiz 1 2027-01-05T16:20 -9 0 1\nend\n", "out of range"},
      {head + "quiz 1 2027-01-05T16:20 nan 0 1\nend\n", "no number"},
      {head + "quiz 1 2027-01-05T16:20 9 0 1.5e999\nend\n", "no number"},
      {head + "quiz 1 2027-01-05T16:20 9\nend\n", "too few fields"},
      {head + "quiz 1 2027-01-05T16:20 9 0 1 x\nend\n", "no number"},
      {head + "table 2027-01-05T16:20\nend\n", "too few fields"},
      {head + "word 5 2027-01-05T16:20 1 Dad\nend\n", "builds no words"},
      {head + "word 6 2027-01-05T16:20 0 Dad\nend\n", "out of range"},
      {head + "word 6 2027-01-05T16:20 1 Da%2\nend\n", "no text"},
      {head + "found 90 1 2\nend\n", "no psalm 90"},
      {head + "found 126 3 1\nend\n", "ascending"},
      {head + "found 126 3 3\nend\n", "ascending"},
      {head + "found 126 1\nfound 126 2\nend\n", "twice"},
      {head + "reading 2027-01-05T17:00 0 psalm121\nend\n", "out of range"},
      {head + "grade 1 A\nend\n", "unknown line"},
      {head + "lesson  1 0 0 0 -\nend\n", "line 2"},
  };
  for (const Case& c : cases) {
    const ProgressParse parsed = ProgressRecord::parse(c.text);
    EXPECT_EQ(parsed.outcome, Outcome::Damaged) << c.text;
    // No partial record may come back, even when the lines before the broken one were fine.
    EXPECT_FALSE(parsed.record.has_value()) << c.text;
    EXPECT_NE(parsed.why.find(c.why), std::string::npos) << c.text << " -> " << parsed.why;
  }
}

// Format 1, the first (it names no learner), as the first version of the
// app wrote it: read whole, and written again in the current format with
// nothing lost.
TEST(ProgressRecord, AnOlderVersionIsReadWholeAndWrittenInTheCurrentOne) {
  // The lines stand in the order format() writes them, each lesson followed by its entries, then
  // found and reading lines. The comparison of the rewritten text below depends on that order.
  const std::string older =
      "lumeno-progress 1\n"
      "lesson 1 1 5 2 2027-01-05T16:20\n"
      "quiz 1 2027-01-05T16:20 95.25 3 1.2 0.85\n"
      "lesson 2 0 1 0 2027-01-05T16:25\n"
      "table 2027-01-05T16:30 120.5\n"
      "lesson 6 0 1 0 -\n"
      "word 6 2027-01-05T16:40 2 I_fear\n"
      "found 126 0 3 5\n"
      "reading 2027-01-05T17:00 32.5 psalm121\n"
      "end\n";
  const ProgressParse parsed = ProgressRecord::parse(older);
  ASSERT_EQ(parsed.outcome, Outcome::Read) << parsed.why;
  EXPECT_EQ(parsed.version, 1);
  const ProgressRecord& r = *parsed.record;
  EXPECT_EQ(r.learner, "");
  EXPECT_EQ(r.lesson(1)->quizzes.at(0).answerSeconds, (std::vector<double>{1.2, 0.85}));
  EXPECT_EQ(r.lesson(2)->tables.at(0).seconds, 120.5);
  EXPECT_EQ(r.lesson(6)->words.at(0).word, "I_fear");
  EXPECT_EQ(r.found.at(126), (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(r.readings.at(0).textId, "psalm121");
  const std::string now = r.format();
  EXPECT_EQ(now.substr(0, now.find('\n')), "lumeno-progress 2");
  // Compares from the first line break on, so only the version line may differ. This also shows
  // that an empty learner adds no line.
  EXPECT_EQ(now.substr(now.find('\n')), older.substr(older.find('\n'))) << "the rest as it was";
  // Format 1 knew no learner line.
  EXPECT_EQ(ProgressRecord::parse("lumeno-progress 1\nlearner Dana\nend\n").outcome, Outcome::Damaged);
  // In format 2 a learner line is allowed, but only once.
  EXPECT_EQ(ProgressRecord::parse("lumeno-progress 2\nlearner Dana\nlearner Noam\nend\n").outcome,
            Outcome::Damaged);
}

TEST(ProgressRecord, ATextFromALaterVersionIsNewerNotDamaged) {
  // The body is no valid line and there is no "end". Getting Newer shows that the version decides
  // before the remaining lines are judged.
  const ProgressParse parsed = ProgressRecord::parse("lumeno-progress 7\nwhatever 7 might write\n");
  EXPECT_EQ(parsed.outcome, Outcome::Newer);
  EXPECT_EQ(parsed.version, 7);
  EXPECT_FALSE(parsed.record.has_value());
  EXPECT_NE(parsed.why.find("later version"), std::string::npos);
}

TEST(ProgressRecord, TextsAreEscapedAndComeBack) {
  struct Case {
    std::string text, escaped;
  };
  // The percent sign is itself escaped, so "50%" becomes "50%25" and unescaping stays unambiguous.
  const std::vector<Case> cases = {
      {"I_fear", "I_fear"},
      {"two words", "two%20words"},
      {"50%", "50%25"},
      {"tab\tline\n", "tab%09line%0A"},
      {"\x7f", "%7F"},
      {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},  // UTF-8 stays as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressRecord::escape(c.text), c.escaped);
    EXPECT_EQ(ProgressRecord::unescape(c.escaped), c.text);
  }
  // Refused are an empty field, a percent sign without two hex digits after it, and a raw space or
  // tab, which escape() would have encoded.
  for (const char* bad : {"", "%", "%4", "%G0", "a b", "a\tb"}) EXPECT_FALSE(ProgressRecord::unescape(bad)) << bad;
}

TEST(ProgressRecord, OnlyTheNewestEntriesOfEachKindAreKept) {
  ProgressRecord r;
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < ProgressRecord::MaxEntries + extra; ++i) {
    r.lesson(3)->quizzes.push_back({"2027-01-05T16:20", static_cast<double>(i), 0, {}});
    // Readings count from 1 because a reading of 0 seconds is out of range when parsed; a quiz of
    // 0 seconds is accepted.
    r.readings.push_back({"2027-01-05T16:20", static_cast<double>(i + 1), "own"});
  }
  r.lesson(1)->quizzes.push_back({"2027-01-05T16:20", 1, 0, {}});
  // Reading a text with too many keeps the newest, as trimming does.
  const ProgressParse parsed = ProgressRecord::parse(r.format());
  ASSERT_EQ(parsed.outcome, Outcome::Read) << parsed.why;
  // Trimming comes after format(), so the parsed text was made from the overfull record and
  // parse() has to drop the oldest entries by itself.
  r.trim();
  // The cast gives both pointers the same const type, which the braced list needs to deduce its
  // element type.
  for (const ProgressRecord* kept : {static_cast<const ProgressRecord*>(&r), &*parsed.record}) {
    const auto& quizzes = kept->lesson(3)->quizzes;
    ASSERT_EQ(quizzes.size(), ProgressRecord::MaxEntries);
    // The quizzes were numbered from 0, so with 5 too many, 0 to 4 go and the first one kept has 5
    // seconds.
    EXPECT_EQ(quizzes.front().seconds, static_cast<double>(extra));
    EXPECT_EQ(quizzes.back().seconds, static_cast<double>(ProgressRecord::MaxEntries + extra - 1));
    EXPECT_EQ(kept->readings.size(), ProgressRecord::MaxEntries);
    EXPECT_EQ(kept->lesson(1)->quizzes.size(), 1u);  // each lesson has its own count
  }
}

TEST(ProgressRecord, TimesHaveOneShapeOnly) {
  EXPECT_TRUE(ProgressRecord::isTime("2027-01-05T16:20"));
  // Three of these have the right length of 16 characters and fail only by a separator or a letter
  // among the digits, so checking the length alone would not do.
  for (const char* bad : {"2027-01-05", "2027-01-05 16:20", "2027-01-05T16:20:00", "27-01-05T16:20x", "2027/01/05T16:20",
                          "2027-0a-05T16:20", ""})
    EXPECT_FALSE(ProgressRecord::isTime(bad)) << bad;
}

}  // namespace
