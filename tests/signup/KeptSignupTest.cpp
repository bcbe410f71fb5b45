// The kept sign-up's file text: what it holds, read back whole, and every
// kind of damage refused as a whole.
#include <gtest/gtest.h>

#include <string>

#include "signup/KeptSignup.h"

namespace lumeno::testing {
namespace {

// Holds the text form of a kept sign-up to an exact round trip: format() must give the expected
// lines, and parse() must give back an equal value or nothing at all. The value built here and
// SampleText describe the same sign-up, so a change to one needs the same change in the other. The
// damage cases are each made from SampleText by one edit, apart from the empty text.
KeptSignup sample() {
  KeptSignup kept;
  kept.entry.name = "Dana Levi";
  kept.entry.email = "dana+news@example.org";
  kept.entry.message = "Shalom & thanks\n100% \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // a line break, a %, Hebrew
  kept.entry.country = "C\xC3\xB4te d'Ivoire";
  kept.entry.gender = SignupEntry::Gender::Female;
  kept.entry.newsletter = false;
  kept.runs = 2;
  kept.tries = 4;
  return kept;
}

// Within a value, a space becomes %20, a line break %0A and a percent sign %25, so each field
// stays on one line. The &, the +, the apostrophe and the UTF-8 bytes are written as they are.
const std::string SampleText =
    "lumeno-signup 1\n"
    "runs 2\n"
    "tries 4\n"
    "name Dana%20Levi\n"
    "email dana+news@example.org\n"
    "message Shalom%20&%20thanks%0A100%25%20\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\n"
    "country C\xC3\xB4te%20d'Ivoire\n"
    "gender Female\n"
    "newsletter 0\n"
    "end\n";

TEST(KeptSignup, TheTextHoldsEveryFieldAndReadsBackAsItWas) {
  EXPECT_EQ(sample().format(), SampleText);
  EXPECT_EQ(KeptSignup::parse(SampleText), sample());

  // Empty fields are their names alone; the other genders; a first run.
  KeptSignup plain;
  // Only name and e-mail are set, since parse() refuses a text without them; runs and tries keep
  // their defaults, which must pass its checks too.
  plain.entry.name = "A";
  plain.entry.email = "a@b.co";
  for (const auto gender : {SignupEntry::Gender::None, SignupEntry::Gender::Male}) {
    plain.entry.gender = gender;
    const std::string text = plain.format();
    EXPECT_NE(text.find("\nmessage\ncountry\n"), std::string::npos) << text;
    EXPECT_EQ(KeptSignup::parse(text), plain) << text;
  }
  // The "end" line is what shows the text is whole, so the break after it may be missing, while a
  // further empty line is refused below.
  std::string noFinalBreak = SampleText;
  noFinalBreak.pop_back();
  EXPECT_EQ(KeptSignup::parse(noFinalBreak), sample());
}

TEST(KeptSignup, ADamagedTextIsNoSignupAtAll) {
  // Changes the first place where the given text is found. The check on find() reports a case
  // whose text no longer occurs in SampleText.
  const auto replaced = [](const std::string& from, const std::string& to) {
    std::string text = SampleText;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut short", SampleText.substr(0, SampleText.size() / 2)},
      {"no end", replaced("end\n", "")},
      {"something after the end", SampleText + "name Eve\n"},
      {"an empty line after the end", SampleText + "\n"},
      {"another format", replaced("lumeno-signup 1", "lumeno-signup 2")},
      {"another kind of file", replaced("lumeno-signup 1", "lumeno-progress 2")},
      {"no runs", replaced("runs 2", "runs 0")},
      {"runs not a number", replaced("runs 2", "runs two")},
      {"runs beyond the bound", replaced("runs 2", "runs 1001")},
      {"a leading zero", replaced("runs 2", "runs 02")},
      {"fewer tries than runs", replaced("tries 4", "tries 1")},
      {"lines out of order", replaced("runs 2\ntries 4", "tries 4\nruns 2")},
      {"no name", replaced("name Dana%20Levi", "name")},
      {"no e-mail", replaced("email dana+news@example.org", "email")},
      {"a raw space in a value", replaced("Dana%20Levi", "Dana Levi")},
      {"a broken escape", replaced("Dana%20Levi", "Dana%2")},
      {"a carriage return", replaced("gender Female", "gender Female\r")},
      {"an unknown gender", replaced("gender Female", "gender Femail")},
      {"a newsletter that is no flag", replaced("newsletter 0", "newsletter no")},
      {"a field under another name", replaced("country ", "land ")},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptSignup::parse(c.text), std::nullopt) << c.what;
}

}  // namespace
}  // namespace lumeno::testing
