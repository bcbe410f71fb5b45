// The command-line reader as its users run it: arguments in, one line of JSON
// (or a readable listing) out, exit status 2 and one line on standard error
// for bad input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "speech/CodePoints.h"
#include "support/ToolRun.h"

using lumeno::testing::utf8;
using Json = nlohmann::json;

namespace {

using lumeno::testing::ToolRun;

// Runs lumeno-read with `args` and `input` on its standard input.
ToolRun runTool(const std::vector<std::string>& args, const std::string& input = "") {
  return lumeno::testing::runTool(LUMENO_READ_PATH, args, input);
}

Json onlyLine(const ToolRun& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  return Json::parse(r.out, nullptr, false);
}

// Built from vectors, so that a two-path entry is not taken for a JSON object.
Json queue(const std::vector<std::vector<std::string>>& entries) { return Json(entries); }

const std::string S = "sounds/ABSounds2/S/";
const std::string WorkedExample =
    utf8("05D1 05BC 05B0 05E8 05B5 05D0 05E9 05C1 05B4 05D9 05EA 0020 05D1 05BC 05B8 05E8 05B8 05D0");

TEST(LumenoRead, JsonOfAText) {
  const Json j = onlyLine(runTool({"--json", WorkedExample}));
  EXPECT_EQ(j["text"], WorkedExample);
  EXPECT_EQ(j["tokens"], Json({"Bet-Shva", "Reish-Zere", "Alef", "Shin-Chirik_Male", "Saf", " ", "", "Bet-Kamaz",
                               "Reish-Kamaz", "Alef"}));
  EXPECT_EQ(j["queue"], queue({{S + "02-bet-eh.mp3", S + "21-reish-eh.mp3", S + "22-shin-ih.mp3", S + "09-tav-tet.mp3"},
                               {S + "silence.mp3", S + "02-bet-ah.mp3", S + "21-reish-ah.mp3"}}));
  // Keys in the documented order, and Hebrew written as it is, not escaped.
  const std::string out = runTool({"--json", WorkedExample}).out;
  EXPECT_LT(out.find("\"text\""), out.find("\"tokens\""));
  EXPECT_LT(out.find("\"tokens\""), out.find("\"queue\""));
  EXPECT_NE(out.find(WorkedExample), std::string::npos);
  EXPECT_EQ(out.find("\\u"), std::string::npos);
}

TEST(LumenoRead, JsonOfBoardTokensAfterDoubleDash) {
  const Json j = onlyLine(runTool({"--tokens", "--json", "--", "-Shuruk", "Bet-Kamaz", "Tet"}));
  EXPECT_EQ(j["tokens_in"], Json({"-Shuruk", "Bet-Kamaz", "Tet"}));
  EXPECT_EQ(j["text"], utf8("05D5 05BC 05D1 05BC 05B8 05D8"));
  EXPECT_EQ(j["tokens"], Json({"Shuruk", "Bet-Kamaz", "Tet"}));
  EXPECT_EQ(j["queue"], queue({{S + "01-alef-uh.mp3", S + "02-bet-ah.mp3", S + "09-tav-tet.mp3"}}));
}

TEST(LumenoRead, DialectSelectsTheNaming) {
  const Json j = onlyLine(runTool({"--dialect", "A", "--json", utf8("05D0 05B5 05D9 05DA 05B0")}));
  EXPECT_EQ(j["tokens"], Json({"Alef-Zere", "Yud", "Chaf_Sofit-Shva"}));
  EXPECT_EQ(j["queue"], queue({{"sounds/ABSounds2/A/a_alef-zere.mp3", "sounds/ABSounds2/A/a_chaf.mp3"}}));
  // As in the app, dialect A reads a tav with a dagesh apart from one without.
  const Json torah = onlyLine(runTool({"--dialect", "A", "--json", utf8("05EA 05BC 05D5 05B9 05E8 05B8 05D4")}));
  EXPECT_EQ(torah["tokens"], Json({"Taf-Cholam_Male", "Reish-Kamaz", "Hei"}));
  const Json sephardi = onlyLine(runTool({"--json", utf8("05EA 05BC 05D5 05B9 05E8 05B8 05D4")}));
  EXPECT_EQ(sephardi["tokens"], Json({"Saf-Cholam_Male", "Reish-Kamaz", "Hei"}));
}

TEST(LumenoRead, EmptyEntriesAndSeparatorsAreKept) {
  const Json j = onlyLine(runTool({"--json", utf8("05D0 0020 05D1 05BC 05B8")}));
  EXPECT_EQ(j["tokens"], Json({"Alef", " ", "", "Bet-Kamaz"}));
  EXPECT_EQ(j["queue"], queue({{}, {S + "silence.mp3", S + "02-bet-ah.mp3"}}));
}

TEST(LumenoRead, ReadableListing) {
  const ToolRun r = runTool({WorkedExample});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"Shin-Chirik_Male\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("word 1: " + S + "02-bet-eh.mp3 " + S + "21-reish-eh.mp3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("word 2: " + S + "silence.mp3"), std::string::npos) << r.out;
}

TEST(LumenoRead, BadInputExitsWithStatusTwoAndOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* mentions;
  } bad[] = {
      {{}, "missing"},
      {{"--json"}, "missing"},
      {{"--tokens"}, "missing"},
      {{"--json", "\xD7\x91\xFF"}, "UTF-8"},
      {{"--tokens", "--", "Bet", "\xC0\xAF"}, "UTF-8"},
      {{"--dialect", "X", "text"}, "dialect"},
      {{"--dialect"}, "dialect"},
      {{"-Shuruk"}, "--"},
      {{"one", "two"}, "one TEXT"},
      {{"--tokens", "Bet", "Bogus"}, "'Bogus' (token 2) is no block name"},
      {{"--tokens", "Bet-Bogus"}, "Bet-Bogus"},
      {{"--tokens", "Bogus-Kamaz"}, "Bogus-Kamaz"},
      {{"--tokens", "--", "-"}, "'-'"},
      {{"--tokens", "--", "Bet-Kamaz-Patach"}, "Bet-Kamaz-Patach"},
      {{"--tokens", ""}, "''"},
  };
  for (const auto& b : bad) {
    const ToolRun r = runTool(b.args);
    const std::string shown = b.args.empty() ? "(none)" : b.args.front();
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_TRUE(r.out.empty()) << shown;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(b.mentions), std::string::npos) << r.err;
  }
}

// Text in Unicode's canonical order (vowel before dagesh and dot) is read as
// the same text in the app's order, and the output says so.
TEST(LumenoRead, MarksInAnotherOrderArePutIntoTheAppsOrder) {
  const struct {
    const char* name;
    const char* canonical;
    const char* appOrder;
    std::vector<std::string> tokens;
  } cases[] = {
      {"shalom", "05E9 05B8 05C1 05DC 05D5 05B9 05DD", "05E9 05C1 05B8 05DC 05D5 05B9 05DD",
       {"Shin-Kamaz", "Lamed-Cholam_Male", "Mem_Sofit"}},
      {"kol", "05DB 05B8 05BC 05DC", "05DB 05BC 05B8 05DC", {"Kaf-Kamaz", "Lamed"}},
      {"dagesh, dot and vowel on one shin", "05E9 05B8 05BC 05C1", "05E9 05BC 05C1 05B8", {"Shin-Kamaz"}},
      // A cantillation mark and a meteg keep their places after the vowel.
      {"other marks stay behind the vowel", "05D1 05B8 0591 05BC 05BD", "05D1 05BC 05B8 0591 05BD",
       {"Bet-Kamaz", "\u0591", "\u05BD"}},
  };
  for (const auto& c : cases) {
    const Json j = onlyLine(runTool({"--json", utf8(c.canonical)}));
    EXPECT_EQ(j["text"], utf8(c.appOrder)) << c.name;
    EXPECT_EQ(j["tokens"], Json(c.tokens)) << c.name;
    ASSERT_FALSE(j["notes"].empty()) << c.name;
    EXPECT_NE(j["notes"][0].get<std::string>().find("app's order"), std::string::npos) << c.name;
  }
  // Text in the app's order is read as it is, without a note of the order
  // (its one note is of its sounded sheva).
  const Json same = onlyLine(runTool({"--json", WorkedExample}));
  EXPECT_EQ(same["text"], WorkedExample);
  EXPECT_EQ(same["notes"], Json({"word 1: the sheva under bet is sounded, a short e: it opens the word"}));
  // The readable listing says it too.
  const ToolRun r = runTool({utf8("05E9 05B8 05C1 05DC 05D5 05B9 05DD")});
  EXPECT_NE(r.out.find("note: the marks of 1 letter were put into the app's order"), std::string::npos) << r.out;
}

TEST(LumenoRead, WordsReadOtherwiseThanTheirLettersSayWhy) {
  const ToolRun name = runTool({utf8("05D9 05B0 05D4 05D5 05B8 05D4")});
  EXPECT_NE(name.out.find("note: word 1 is the divine name: it is read Adonai"), std::string::npos) << name.out;
  const ToolRun prefixed = runTool({utf8("05D0 05B8 05DE 05B5 05DF 0020 05DC 05B7 05D9 05D4 05D5 05B8 05D4")});
  EXPECT_NE(prefixed.out.find("note: word 2 is the divine name"), std::string::npos) << prefixed.out;
  const Json kol = onlyLine(runTool({"--json", utf8("05DB 05BC 05B8 05DC")}));
  EXPECT_EQ(kol["notes"], Json({"word 1 is kol: its qamats is read o, not a"}));
  // A word of two letters with qamats that is not kol has no note.
  EXPECT_EQ(onlyLine(runTool({"--json", utf8("05D0 05B8 05D6")}))["notes"], Json::array());
  // The notes of the other rules, numbered by word: hin-ne, then ru-ach.
  const Json two = onlyLine(runTool({"--json", utf8("05D4 05B4 05E0 05BC 05B5 05D4 0020 05E8 05D5 05BC 05D7 05B7")}));
  EXPECT_EQ(two["notes"], Json({"word 1: the dagesh in nun doubles it: it closes the syllable before and opens its own",
                                "word 2: the patah under the last letter, chet, is said before it, not after"}));
}

TEST(LumenoRead, QamatsQatanAndHolamForVavAreReadAsO) {
  // Both in Unicode's canonical order too (the qamats qatan before the
  // dagesh), which is put into the app's order first.
  const struct {
    const char* name;
    const char* text;
    const char* dialect;
    std::vector<std::string> tokens;
    std::vector<std::vector<std::string>> queue;
  } cases[] = {
      {"kol with qamats qatan, canonical order", "05DB 05C7 05BC 05DC", "S", {"Kaf-Kamaz_Katan", "Lamed"},
       {{S + "20-kuf-kaf-oh.mp3", S + "12-lamed.mp3"}}},
      {"mitsvot", "05DE 05B4 05E6 05B0 05D5 05BA 05EA", "S", {"Mem-Chirik_Chaser", "Tzadi-Shva", "Vav-Cholam_Chaser", "Saf"},
       {{S + "13-mem-ih.mp3", S + "19-Tzadi.mp3", S + "06-vav-vet-oh.mp3", S + "09-tav-tet.mp3"}}},
      {"chokhma in A", "05D7 05C7 05DB 05B0 05DE 05B8 05D4", "A", {"Chet-Kamaz_Katan", "Chaf-Shva", "Mem-Kamaz", "Hei"},
       {{"sounds/ABSounds2/A/a_chet-kamaz.mp3", "sounds/ABSounds2/A/a_chaf.mp3", "sounds/ABSounds2/A/a_mem-kamaz.mp3"}}},
  };
  for (const auto& c : cases) {
    const Json j = onlyLine(runTool({"--dialect", c.dialect, "--json", utf8(c.text)}));
    EXPECT_EQ(j["tokens"], Json(c.tokens)) << c.name;
    EXPECT_EQ(j["queue"], queue(c.queue)) << c.name;
  }
}

TEST(LumenoRead, ADashReadsTheTextFromStandardInput) {
  // Two lines with Windows line ends and a final line break: two words.
  const std::string file = utf8("05D0 05B8 05D6") + "\r\n" + utf8("05D1 05BC 05B8 05E8 05B8 05D0") + "\r\n";
  const Json j = onlyLine(runTool({"--json", "-"}, file));
  EXPECT_EQ(j["text"], utf8("05D0 05B8 05D6 000A 05D1 05BC 05B8 05E8 05B8 05D0"));
  EXPECT_EQ(j["tokens"], Json({"Alef-Kamaz", "Zain", "\n", "", "Bet-Kamaz", "Reish-Kamaz", "Alef"}));
  EXPECT_EQ(j["queue"].size(), 2u);

  const ToolRun bad = runTool({"-"}, "\xD7\x91\xFF");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("standard input is not valid UTF-8"), std::string::npos) << bad.err;
}

// Text that is no text to read: a NUL byte, or a mark that no letter stands
// before. One line on standard error saying where, status 2, nothing on
// standard output.
TEST(LumenoRead, NulBytesAndMarksWithoutALetterAreBadInput) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    const char* says;
  } bad[] = {
      {"a NUL byte", {"-"}, utf8("05D0") + " b" + std::string("\0", 1) + "c", "holds a NUL byte (line 1, word 2)"},
      {"a qamats opening the text", {utf8("05B8 05D1")}, "", "word 1: the mark U+05B8 has no letter before it"},
      {"a patah after a space", {"-"}, utf8("05D0") + "\n" + utf8("05D1 0020 05B7"),
       "line 2, word 3: the mark U+05B7 has no letter before it"},
      {"a dagesh after punctuation", {"--json", utf8("05D0 002C 05BC")}, "", "the mark U+05BC has no letter"},
      {"a mark after a maqaf", {utf8("05D0 05BE 05B8")}, "", "the mark U+05B8 has no letter"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    const ToolRun r = runTool(b.args, b.input);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
  }
  // Marks on their letter, however many and with a joiner between them, are text.
  const Json fine = onlyLine(runTool({"--json", utf8("05D1 05BC 05B8 034F 0591 05E8")}));
  EXPECT_EQ(fine["tokens"][0], "Bet-Kamaz");
}

// A word longer than the reader reads is skipped and told, line and place;
// the rest is read, and its place stays an empty word (the pause of the space
// before it), so that the words after it keep their numbers. The status says that not all was read.
TEST(LumenoRead, AWordTooLongIsSkippedAndTheRestRead) {
  std::string longWord;
  for (int i = 0; i < 2500; ++i) longWord += utf8("05D1 05B8");
  const std::string input = utf8("05D0 05B8") + "\n" + utf8("05D1 05BC 05B8") + " " + longWord + " " + utf8("05D2 05B8");
  const ToolRun r = runTool({"--json", "-"}, input);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lumeno-read: line 2, word 3 has 5000 characters, more than 4096: it is skipped, not read\n");
  const Json j = Json::parse(r.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  EXPECT_EQ(j["text"], utf8("05D0 05B8 000A 05D1 05BC 05B8 0020 0020 05D2 05B8"));
  EXPECT_EQ(j["tokens"], Json({"Alef-Kamaz", "\n", "", "Bet-Kamaz", " ", "", " ", "", "Gimel-Kamaz"}));
  ASSERT_EQ(j["queue"].size(), 4u);
  EXPECT_EQ(j["queue"][2], queue({{S + "silence.mp3"}})[0]) << "the pause of its space, and nothing of the word";
}

// An output that cannot be written (the system's always-full device) is a
// failure: status 1 and one line with the reason, for a small output still in
// the buffer at the end and for a large one that fills it many times over.
TEST(LumenoRead, AnOutputThatCannotBeWrittenFailsWithItsReason) {
  std::string large;
  while (large.size() < 2'000'000) large += WorkedExample + "\n";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {"small", {WorkedExample}, ""},
      {"small, as JSON", {"--json", WorkedExample}, ""},
      {"large", {"-"}, large},
      {"help", {"--help"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun r = lumeno::testing::runTool(LUMENO_READ_PATH, c.args, c.input, 0, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lumeno-read: cannot write the output: No space left on device\n");
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// The reader holds one word, not the text: ten megabytes of text (about
// 220 MB of listing) in well under the 64 MB any input may take. (The
// sanitizers' own bookkeeping takes more than that, so the sanitized build
// leaves this check out.)
TEST(LumenoRead, TenMegabytesOfTextAreReadInLittleMemory) {
  const std::string path = "lumeno-read-ten-megabytes.txt";
  {
    std::ofstream file(path, std::ios::binary);
    std::string verse = WorkedExample + " " + utf8("05D9 05B0 05D4 05D5 05B8 05D4") + "\n";
    for (std::size_t written = 0; written < 10'000'000; written += verse.size()) file << verse;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int in = open(path.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(99);
    execl(LUMENO_READ_PATH, "lumeno-read", "--json", "-", static_cast<char*>(nullptr));
    _exit(98);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  std::remove(path.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kB at most";
}
#endif

TEST(LumenoRead, HelpTellsOfTheMarkOrderAndStandardInput) {
  const ToolRun r = runTool({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("order dagesh, shin or sin dot, vowel"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("standard input"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Adonai"), std::string::npos) << r.out;
}

}  // namespace
