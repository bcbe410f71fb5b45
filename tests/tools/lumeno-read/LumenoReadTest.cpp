// The command-line reader as its users run it: arguments in, one line of JSON
// (or a readable listing) out, exit status 2 and one line on standard error
// for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "speech/CodePoints.h"

using lumeno::testing::utf8;
using Json = nlohmann::json;

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string shellQuoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Runs lumeno-read with `args` (each passed as one argument, bytes as they are).
ToolRun runTool(const std::vector<std::string>& args) {
  const std::string errFile = "lumeno-read-stderr-" + std::to_string(getpid()) + ".txt";
  std::string command = shellQuoted(LUMENO_READ_PATH);
  for (const auto& a : args) command += " " + shellQuoted(a);
  command += " 2>" + shellQuoted(errFile);
  ToolRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  r.err = text.str();
  std::remove(errFile.c_str());
  return r;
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

}  // namespace
