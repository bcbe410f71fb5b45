// A text as the reading room reads it: words, syllables and their marks
// from the engine's own reading, what cannot be read and the lines that say
// why; and the built-in library, every word of which the engine reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ReadingLibrary.h"
#include "platform/Utf8.h"
#include "reading/PageText.h"
#include "speech/CodePoints.h"
#include "speech/HavaraSounds.h"
#include "speech/TextReading.h"

using lumeno::PageText;
using lumeno::ReadingLibrary;
using lumeno::TextReading;
using lumeno::testing::utf8;

namespace {

using Mark = PageText::Mark;

// The marks of a one-word text, syllable by syllable, in `dialect`.
std::vector<Mark> marks(const std::string& text, const char* dialect) {
  const PageText page(text, dialect);
  std::vector<Mark> out;
  if (page.words().empty()) return out;
  for (const auto& s : page.words()[0].syllables) out.push_back(s.mark);
  return out;
}

TEST(PageText, MarksComeFromTheEnginesReadingInEachDialect) {
  const Mark o = Mark::None, e = Mark::SoundedSheva, q = Mark::QamatsAsO;
  const struct {
    const char* name;
    const char* text;
    std::vector<Mark> s, a;  // sounded syllables; a final silent letter has none
  } cases[] = {
      {"be-re-shit: the first sheva", "05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA", {e, o, o, o}, {e, o, o, o}},
      {"yish-mor: a silent sheva is not marked", "05D9 05B4 05E9 05C1 05B0 05DE 05B9 05E8", {o, o, o, o}, {o, o, o, o}},
      {"yish-me-ru: the second of two", "05D9 05B4 05E9 05C1 05B0 05DE 05B0 05E8 05D5 05BC", {o, o, e, o}, {o, o, e, o}},
      // The sheva at the end of lekh is silent.
      {"le-kha / lekh", "05DC 05B5 05DA 05B0", {o, o}, {o, o}},
      // va-te-hi: the tav with dagesh is Taf in the Ashkenazi reading, whose
      // sheva is then sounded; Saf elsewhere, silent.
      {"va-te-hi", "05D5 05B7 05EA 05BC 05B0 05D4 05B4 05D9", {o, o, o}, {o, e, o}},
      {"chokh-ma: qamats qatan", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", {q, o, o}, {q, o, q}},
      {"kol", "05DB 05BC 05B8 05DC", {q, o}, {q, o}},
      // The plain qamats is a in the Sephardi reading and o in the Ashkenazi.
      {"ba-ra", "05D1 05BC 05B8 05E8 05B8 05D0", {o, o}, {q, q}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(marks(utf8(c.text), "S"), c.s) << c.name;
    EXPECT_EQ(marks(utf8(c.text), "A"), c.a) << c.name;
  }
}

TEST(PageText, AMarkPointsAtItsOwnSign) {
  const PageText page(utf8("05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA"), "S");
  const auto& s = page.words()[0].syllables[0];
  ASSERT_EQ(s.mark, Mark::SoundedSheva);
  EXPECT_EQ(page.words()[0].text.substr(s.markAt, s.markSize), "\u05B0");
  EXPECT_EQ(s.begin, 0u);
  EXPECT_EQ(s.end, 6u);  // bet, dagesh, sheva
  EXPECT_EQ(s.file, "sounds/ABSounds2/S/02-bet-eh.mp3");
}

TEST(PageText, WordsParagraphsAndTheirRecordings) {
  const PageText page(utf8("05D0 05B8 05D6 0020 05D1 05BC 05B8 05E8 05B8 05D0 000A 05DB 05BC 05B8 05DC"), "S");
  ASSERT_EQ(page.words().size(), 3u);
  EXPECT_FALSE(page.words()[0].paragraphStart);
  EXPECT_FALSE(page.words()[1].paragraphStart);
  EXPECT_TRUE(page.words()[2].paragraphStart);
  EXPECT_EQ(page.words()[1].text, utf8("05D1 05BC 05B8 05E8 05B8 05D0"));
  EXPECT_EQ(page.words()[1].separatorFile, "sounds/ABSounds2/S/silence.mp3");
  // The final alef is silent: two syllables.
  ASSERT_EQ(page.words()[1].syllables.size(), 2u);
  EXPECT_EQ(page.words()[1].syllables[1].file, "sounds/ABSounds2/S/21-reish-ah.mp3");
  EXPECT_EQ(page.words()[2].notes, std::vector<std::string>{"This word is kol: its qamats is read o, not a"});
  EXPECT_EQ(page.readableCount(), 3u);
  EXPECT_TRUE(page.notices().lines.empty());
}

TEST(PageText, WhatCannotBeReadIsShownWithALineSayingWhy) {
  const std::string shalom = utf8("05E9 05C1 05B8 05DC 05D5 05B9 05DD");
  const struct {
    const char* name;
    std::string text;
    std::vector<bool> readable;
    std::string notice;  // a line the notices hold
  } cases[] = {
      {"Latin and digits", shalom + " hello 2024", {true, false, false}, "Words in grey are not in Hebrew letters"},
      {"a word mixing scripts reads its Hebrew", shalom + "abc", {true}, "Letters that are not Hebrew are shown, not read."},
      {"Hebrew without points reads its bare letters", utf8("05E9 05DC 05D5 05DD"), {true},
       "Words without vowel points are read as their bare letters."},
      {"a mark with no letter", utf8("05B8 0020") + shalom, {false, true}, "with no letter before it is not read"},
      {"canonical order is put right", utf8("05E9 05B8 05C1 05DC 05D5 05B9 05DD"), {true},
       "The marks of 1 letter were put into the order the app reads"},
      {"cantillation goes", utf8("05E9 05C1 05B8 0591 05DC 05D5 05B9 05DD"), {true}, "Cantillation marks"},
      {"an overlong word", shalom + " " + std::string(200, 'x'), {true, false}, "longer than 120 characters"},
      {"bytes that are not text", shalom + " \xFF\xFE", {true, false}, "Bytes that were not text"},
      {"punctuation alone has nothing to read", "-- !", {false, false}, ""},
  };
  for (const auto& c : cases) {
    const PageText page(c.text, "S");
    std::vector<bool> readable;
    for (const auto& w : page.words()) readable.push_back(w.readable());
    EXPECT_EQ(readable, c.readable) << c.name;
    if (c.notice.empty()) continue;
    bool found = false;
    for (const auto& line : page.notices().lines) found = found || line.find(c.notice) != std::string::npos;
    EXPECT_TRUE(found) << c.name;
  }
  // The overlong word is shown cut short.
  const PageText longWord(std::string(200, 'x'), "S");
  EXPECT_EQ(lumeno::utf8Length(longWord.words()[0].text), PageText::MaxWordLength + 1);
  EXPECT_EQ(longWord.words()[0].unread, PageText::Unread::TooLong);
}

TEST(PageText, APageTakesAtMostItsBoundCutAfterAWholeWord) {
  const std::string word = utf8("05E9 05C1 05B8 05DC 05D5 05B9 05DD");  // 14 bytes
  std::string text;
  while (text.size() < 3 * PageText::MaxBytes) text += word + " ";
  const PageText page(text, "S");
  EXPECT_LE(page.text().size(), PageText::MaxBytes);
  EXPECT_EQ(page.words().size(), PageText::MaxBytes / (word.size() + 1));
  for (const auto& w : page.words()) EXPECT_EQ(w.text, word);
  EXPECT_NE(page.notices().lines.back().find("cut"), std::string::npos);
}

TEST(PageText, DirectionsOfWords) {
  EXPECT_EQ(PageText::directionOf(utf8("05E9 05C1 05B8")), lumeno::TextDirection::RightToLeft);
  EXPECT_EQ(PageText::directionOf("hello"), lumeno::TextDirection::LeftToRight);
  EXPECT_EQ(PageText::directionOf("2024"), lumeno::TextDirection::LeftToRight);
  EXPECT_EQ(PageText::directionOf("\u00E9t\u00E9"), lumeno::TextDirection::LeftToRight);
  EXPECT_EQ(PageText::directionOf("(" + utf8("05D0") + ")"), lumeno::TextDirection::RightToLeft);
  EXPECT_EQ(PageText::directionOf("\u2014!"), lumeno::TextDirection::Neutral);
}

// Every word of every built-in text: each token is one the rules name and
// has a recording in every dialect, and the page reads every word.
TEST(ReadingLibrary, TheEngineReadsEveryWordOfEveryText) {
  const auto& texts = ReadingLibrary::builtIn();
  std::vector<std::string> titles;
  for (const auto& t : texts) titles.push_back(t.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Psalm 126", "Psalm 23", "Psalm 121", "Psalm 133", "Psalm 150",
                                              "Shema (Deuteronomy 6:4-9)", "Blessing over bread",
                                              "Blessing over wine"}));
  std::size_t words = 0;
  for (const auto& t : texts) {
    EXPECT_FALSE(t.source.empty()) << t.title;
    EXPECT_FALSE(t.verses.empty()) << t.title;
    for (const auto& verse : t.verses) {
      // The text is in the app's order already: preparing it changes nothing.
      EXPECT_EQ(TextReading::prepare(verse.text, TextReading::Cleaning::ForReading).text, verse.text) << t.title;
      const TextReading::Reading r = TextReading::read(verse.text, "S");
      for (const auto& word : r.words)
        for (const auto& token : word.tokens) {
          if (token.written == " ") continue;
          EXPECT_TRUE(TextReading::isHebrewToken(token.written)) << t.title << " " << verse.number << ": " << token.written;
          for (const char* dialect : {"S", "A", "C"})
            EXPECT_FALSE(lumeno::HavaraSounds::fileFor(token.read, dialect).empty())
                << t.title << " " << verse.number << ": " << token.read;
        }
    }
    const PageText page(t.pageText(), "S");
    EXPECT_EQ(page.words().size(), t.wordCount()) << t.title;
    EXPECT_EQ(page.readableCount(), page.words().size()) << t.title;
    EXPECT_TRUE(page.notices().lines.empty()) << t.title;
    words += page.words().size();
  }
  // The whole library is about 300 words.
  EXPECT_GT(words, 250u);
}

TEST(ReadingLibrary, TheFileFormat) {
  const auto texts = ReadingLibrary::parse(
      "# a comment\n@ Source one\n== First\n1\tword one\n2\tword two\nnot a verse\n"
      "@ Source two\npsalm 9\n1\tthree\n");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].title, "First");
  EXPECT_EQ(texts[0].source, "Source one");
  ASSERT_EQ(texts[0].verses.size(), 2u);
  EXPECT_EQ(texts[0].verses[1].number, "2");
  EXPECT_EQ(texts[0].pageText(), "word one\nword two");
  EXPECT_EQ(texts[0].wordCount(), 4u);
  EXPECT_EQ(texts[1].title, "Psalm 9");
  EXPECT_EQ(texts[1].source, "Source two");
}

}  // namespace
