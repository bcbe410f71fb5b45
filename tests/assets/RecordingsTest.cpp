// The generated recordings in the built app's sounds/ folder: every file that
// the lessons, the UI and the speech engine can ask for is there, decodes as
// the app decodes it, lasts as long as what it holds, and sits at its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "assets/DecodedSound.h"
#include "assets/Mp3Stream.h"
#include "assets/RecordingCatalog.h"
#include "assets/SoundLevels.h"
#include "content/Globals.h"
#include "content/LessonContent.h"
#include "platform/testing/TestPlatform.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"
#include "content/AssetPaths.h"
#include "speech/SoundsManager.h"

namespace fs = std::filesystem;
using namespace lumeno;
using namespace lumeno::test;

namespace {

const fs::path AppDir = LUMENO_APP_DIR;

struct Checked {
  Recording recording;
  bool present = false;
  Mp3Stream stream;
  DecodedSound sound;
};

// Catalogue and decoding are done once per test process.
class Recordings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const LessonContent content = LessonContent::builtIn();
    catalog = new RecordingCatalog(RecordingCatalog::build(content, [](const std::string& word) {
      return HavaraSounds::buildQueue(HavaraReader::txt2havara(word), "S");
    }));
    // The other dialects, read as a scene's engine reads in them: text to
    // tokens by SoundsManager in that dialect, tokens to the queue that
    // PlayHavara builds.
    platform::testing::TestPlatform platform;
    Globals globals{platform.services};
    const SoundsManager engine{globals.platform.sound, globals.dialect};
    for (const char* dialect : {"A", "C"}) {
      globals.dialect = dialect;
      const WordReader readWord = [&](const std::string& word) {
        return HavaraSounds::buildQueue(engine.txt2havara(word), dialect);
      };
      catalog->addDialect(dialect, content, readWord, [&](const std::vector<std::string>& tokens, TokenSource source) {
        if (source == TokenSource::Sequencer) return HavaraSounds::buildQueue(tokens, dialect);
        return HavaraSounds::buildQueue(engine.txt2havara(engine.Havara2text(tokens)), dialect);
      });
      // A says its Hebrew in takes of its own; C says what S says.
      if (std::string(dialect) == "A") catalog->addOwnTakes(dialect, content, readWord);
    }
    checked = new std::vector<Checked>();
    for (const Recording& r : catalog->recordings) {
      Checked c{r, false, {}, {}};
      const fs::path file = AppDir / r.path;
      c.present = fs::is_regular_file(file);
      if (c.present) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        c.stream = Mp3Stream::walk(bytes);
        c.sound = DecodedSound::decode(file.string());
      }
      checked->push_back(std::move(c));
    }
  }
  static void TearDownTestSuite() {
    delete checked;
    delete catalog;
  }

  static std::vector<const Checked*> decoded(std::initializer_list<RecordingKind> kinds) {
    std::vector<const Checked*> out;
    for (const Checked& c : *checked)
      if (c.present && c.sound.ok() && !c.sound.samples.empty() &&
          std::find(kinds.begin(), kinds.end(), c.recording.kind) != kinds.end())
        out.push_back(&c);
    return out;
  }

  static double level(const Checked& c) { return activeRmsDb(c.sound.samples, c.sound.sampleRate); }

  // The level every spoken recording is measured against: their median.
  static double speechLevel() {
    std::vector<double> levels;
    for (const Checked* c : decoded(Spoken)) levels.push_back(level(*c));
    if (levels.empty()) return -200.0;
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2];
  }

  static constexpr std::initializer_list<RecordingKind> Spoken = {
      RecordingKind::Name,    RecordingKind::ItemSound, RecordingKind::Question, RecordingKind::Word,
      RecordingKind::Meaning, RecordingKind::Prompt,    RecordingKind::Syllable};

  static bool isGlottalStop(const Recording& r) {
    // Plain alef and plain ayin are a glottal stop: a short break, not a sound.
    if (r.path.ends_with("/01-alef.mp3") || r.path.ends_with("/16-ain.mp3")) return true;
    if (r.path.find("/S/") != std::string::npos) return false;
    const std::string name = RecordingCatalog::perTokenName(r.path.substr(r.path.rfind('/') + 1));
    return name == "alef" || name == "ain" || name == "alef-shva";
  }

  static RecordingCatalog* catalog;
  static std::vector<Checked>* checked;
};

RecordingCatalog* Recordings::catalog = nullptr;
std::vector<Checked>* Recordings::checked = nullptr;

std::string listed(const std::vector<std::string>& problems) {
  std::ostringstream out;
  out << problems.size() << " problem(s):";
  for (const std::string& p : problems) out << "\n  " << p;
  return out.str();
}

// The sounds that the syllable files hold, as espeak-ng's Hebrew voice names
// its phonemes: each stem's consonant in the modern Israeli reading of its
// letters (? the glottal stop, X as in Bach, Q" the Hebrew r, S sh, j y), and
// each form's vowel.
const std::map<std::string, std::string, std::less<>> StemSounds = {
    {"01-alef", "?"}, {"02-bet", "b"},     {"03-gimel", "g"},   {"04-dalet", "d"},   {"05-hei", "h"},
    {"06-vav-vet", "v"}, {"07-zain", "z"}, {"08-chet", "X"},    {"09-tav-tet", "t"}, {"10-yod", "j"},
    {"11-chaf", "X"}, {"12-lamed", "l"},   {"13-mem", "m"},     {"14-nun", "n"},     {"15-samech", "s"},
    {"16-ain", "?"},  {"17-pei", "p"},     {"18-fei", "f"},     {"19-Tzadi", "ts"},  {"20-kuf-kaf", "k"},
    {"21-reish", "Q\""}, {"22-shin", "S"}};
const std::map<std::string, std::string, std::less<>> FormVowels = {
    {"-ah", "a"}, {"-eh", "e"}, {"-ih", "i"}, {"-oh", "o"}, {"-uh", "u"}};

// The phonemes a syllable file stands for; "" for a pause, nullopt for a file
// of no known sound.
std::optional<std::string> soundOf(const std::string& file) {
  if (file == "silence.mp3") return "";
  // A furtive patah: the vowel before the het, hei or ayin.
  if (file == "23-chet-ah-ex.mp3") return "aX";
  if (file == "24-hei-ah-ex.mp3") return "ah";
  if (file == "25-ain-ah-ex.mp3") return "a";
  std::string stem = file.substr(0, file.size() - 4);
  std::string vowel;
  for (const auto& [suffix, v] : FormVowels) {
    if (stem.ends_with(suffix)) {
      stem.resize(stem.size() - suffix.size());
      vowel = v;
    }
  }
  const auto consonant = StemSounds.find(stem);
  if (consonant == StemSounds.end()) return std::nullopt;
  return consonant->second + vowel;
}

// The sounds of the per-token recordings of dialects A and C, by the letter
// and the vowel a file is named after. C reads as S. A is the Ashkenazi
// reading a prayer-book learner hears: tav without dagesh (saf) is s, qamats
// is o, holam oy and tsere ey; the rest as in S. A vowel with no letter is
// said as on alef.
const std::map<std::string, std::string, std::less<>> LetterSounds = {
    {"", "?"},      {"alef", "?"},  {"bet", "b"},     {"vet", "v"},     {"gimel", "g"},   {"daled", "d"},
    {"hei", "h"},   {"vav", "v"},   {"zain", "z"},    {"chet", "X"},    {"tet", "t"},     {"yud", "j"},
    {"chaf", "X"},  {"kaf", "k"},   {"lamed", "l"},   {"mem", "m"},     {"nun", "n"},     {"samech", "s"},
    {"sin", "s"},   {"ain", "?"},   {"pei", "p"},     {"fei", "f"},     {"tzadi", "ts"},  {"kuf", "k"},
    {"reish", "Q\""}, {"shin", "S"}, {"saf", "t"},   {"taf", "t"}};
const std::map<std::string, std::string, std::less<>> VowelSounds = {
    {"kamaz", "a"},  {"patach", "a"}, {"segol", "e"},  {"zere", "e"},   {"chirik", "i"},
    {"cholam", "o"}, {"shuruk", "u"}, {"kubutz", "u"}, {"shvana", "e"}};

// The phonemes of a per-token file ("bet-kamaz") in `dialect`; nullopt for a
// name of no known letter or vowel.
std::optional<std::string> perTokenSound(const std::string& dialect, const std::string& name) {
  if (name == "chet-patach_gnuva") return "aX";
  if (name == "hei-patach_gnuva") return "ah";
  if (name == "ain-patach_gnuva") return "a";
  const std::size_t dash = name.find('-');
  const std::string letter = name.substr(0, dash);
  const std::string vowel = dash == std::string::npos ? "" : name.substr(dash + 1);
  const auto consonant = LetterSounds.find(letter);
  const auto sound = VowelSounds.find(vowel);
  if (consonant == LetterSounds.end() || (!vowel.empty() && sound == VowelSounds.end())) return std::nullopt;
  std::string c = consonant->second, v = vowel.empty() ? "" : sound->second;
  if (dialect == "A") {
    if (letter == "saf") c = "s";
    if (vowel == "kamaz") v = "o";
    if (vowel == "cholam") v = "oj";
    if (vowel == "zere") v = "ej";
  }
  return c + v;
}

// The phonemes a file of a word's reading stands for: a syllable of S, or a
// per-token file of another dialect ("a_bet-kamaz.mp3").
std::optional<std::string> readingSound(const std::string& file) {
  if (file.size() > 2 && file[1] == '_') {
    const std::string name = RecordingCatalog::perTokenName(file);
    if (name == "silence") return "";
    return perTokenSound(std::string(1, static_cast<char>(file[0] - 'a' + 'A')), name);
  }
  return soundOf(file);
}

// The same phoneme said twice in a row is one consonant held: the generator
// doubles an intervocalic g so that it closes (a hard g), and the engine may
// queue the same consonant twice (hal-lu).
std::string heldOnce(std::string phonemes) {
  std::string out;
  for (char c : phonemes)
    if (out.empty() || out.back() != c || c == '"') out += c;
  return out;
}

// What the generator noted of each spoken recording: espeak-ng's own phonemes
// for every spoken part, and the pace it chose.
nlohmann::json saidNotes() {
  std::ifstream in(fs::path(LUMENO_SOUNDS_STATE_DIR) / "said.json");
  if (!in) return nlohmann::json::object();
  return nlohmann::json::parse(in, nullptr, false);
}

// Quiet time at the start and at the end of a recording: 50 ms windows more
// than `belowDb` under the recording's own level.
std::pair<double, double> quietEnds(const DecodedSound& sound, double belowDb) {
  const double threshold = std::pow(10.0, (activeRmsDb(sound.samples, sound.sampleRate) - belowDb) / 10.0);
  const auto window = static_cast<std::size_t>(sound.sampleRate / 20);
  std::vector<bool> heard;
  for (std::size_t start = 0; start + window <= sound.samples.size(); start += window) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; ++i) sum += double(sound.samples[i]) * sound.samples[i];
    heard.push_back(sum / static_cast<double>(window) / (32768.0 * 32768.0) >= threshold);
  }
  const auto first = std::find(heard.begin(), heard.end(), true);
  const auto last = std::find(heard.rbegin(), heard.rend(), true);
  return {static_cast<double>(first - heard.begin()) / 20.0, static_cast<double>(last - heard.rbegin()) / 20.0};
}

}  // namespace

TEST_F(Recordings, EveryPathTheAppCanPlayIsPresent) {
  // The catalogue must hold what the app asks for: the 135 files of the
  // syllable table, the 15 fixed files, 4 per letter and vowel mark, and 2 per
  // distinct gloss.
  ASSERT_GE(catalog->recordings.size(), 135u + 15 + 4 * (31 + 14));
  std::vector<std::string> missing;
  for (const Checked& c : *checked)
    if (!c.present) missing.push_back(c.recording.path + " (" + c.recording.origin + ")");
  EXPECT_TRUE(missing.empty()) << listed(missing);
  EXPECT_TRUE(catalog->silentWords.empty()) << "words the engine reads as nothing: " << catalog->silentWords.size();
}

TEST_F(Recordings, TheOtherDialectsAreDerivedFromTheEngine) {
  // A few paths that the rows and tokens of the catalogue must reach, by the
  // per-token naming: qamats, hataf patah (as patah), a sheva sounded at the
  // start of a word, hiriq and holam male and chaser alike, final forms as
  // their letters, the two tavs of A, and the tokens named whole.
  std::map<std::string, int> perDialect;
  for (const Recording& r : catalog->recordings)
    if (r.origin.starts_with("dialect ")) ++perDialect[r.origin];
  std::cout << "paths the engine can play: A " << perDialect["dialect A"] << ", C " << perDialect["dialect C"] << "\n";
  const char* expected[] = {
      "A/a_bet-kamaz.mp3",     "A/a_chet-patach.mp3",       "A/a_bet-shvana.mp3",  "A/a_lamed-chirik.mp3",
      "A/a_lamed-cholam.mp3",  "A/a_chaf.mp3",              "A/a_taf-kamaz.mp3",   "A/a_saf.mp3",
      "A/a_silence.mp3",       "A/a_alef-shva.mp3",         "A/a_-cholam.mp3",     "A/a_!.mp3",
      "A/a_chet-patach_gnuva.mp3", "C/c_mem-zere.mp3",      "C/c_saf-kamaz.mp3",   "C/c_silence.mp3",
      "C/c_alef-shuruk.mp3",
  };
  for (const char* path : expected) {
    const std::string full = std::string("sounds/ABSounds2/") + path;
    EXPECT_TRUE(std::any_of(catalog->recordings.begin(), catalog->recordings.end(),
                            [&](const Recording& r) { return r.path == full; }))
        << full;
  }
  // C reads every tav as one, so it never asks for a tav of its own.
  EXPECT_FALSE(std::any_of(catalog->recordings.begin(), catalog->recordings.end(),
                           [](const Recording& r) { return r.path.starts_with("sounds/ABSounds2/C/c_taf"); }));
}

TEST_F(Recordings, TheEngineNamesTheSyllablesAsTheTableDoes) {
  // The engine's own table against the naming rule: the same 138 names.
  const auto& engine = HavaraSounds::ABSounds();
  const std::vector<std::string> table = RecordingCatalog::syllableTable();
  ASSERT_EQ(table.size(), engine.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(engine[i], table[i]) << "index " << i;
}

TEST_F(Recordings, EveryRecordingIsAMonoMp3ThatDecodesToItsLength) {
  std::vector<std::string> problems;
  for (const Checked& c : *checked) {
    if (!c.present) continue;
    const std::string& path = c.recording.path;
    if (!c.stream.ok()) {
      problems.push_back(path + ": " + c.stream.error);
      continue;
    }
    if (c.stream.channels != 1) problems.push_back(path + ": not mono");
    if (!c.stream.hasLameTag) problems.push_back(path + ": no LAME tag, so it cannot play gaplessly");
    if (!c.sound.ok()) {
      problems.push_back(path + ": " + c.sound.error);
      continue;
    }
    if (c.sound.sampleRate != c.stream.sampleRate || c.sound.channels != 1)
      problems.push_back(path + ": decodes to another format than its frames say");
    if (static_cast<long>(c.sound.samples.size()) != c.stream.samples())
      problems.push_back(path + ": decodes to " + std::to_string(c.sound.samples.size()) + " samples, its frames hold " +
                         std::to_string(c.stream.samples()));
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, LengthsSuitWhatTheyHold) {
  struct Range {
    RecordingKind kind;
    double min, max;  // seconds
  };
  const Range ranges[] = {
      {RecordingKind::Name, 0.2, 2.0},     {RecordingKind::ItemSound, 0.15, 1.0}, {RecordingKind::Question, 0.8, 4.0},
      {RecordingKind::Word, 0.2, 3.0},     {RecordingKind::Meaning, 0.2, 3.0},    {RecordingKind::Prompt, 0.3, 4.0},
      {RecordingKind::Syllable, 0.1, 0.8}, {RecordingKind::Consonant, 0.02, 0.5}, {RecordingKind::Pause, 0.1, 0.5},
      {RecordingKind::Drums, 0.3, 2.0},    {RecordingKind::Click, 0.01, 0.3},     {RecordingKind::Loop, 20.0, 120.0},
      {RecordingKind::Once, 8.0, 60.0},
  };
  std::vector<std::string> problems;
  for (const Range& range : ranges) {
    for (const Checked* c : decoded({range.kind})) {
      const double seconds = c->sound.seconds();
      if (seconds < range.min || seconds > range.max)
        problems.push_back(c->recording.path + ": " + std::to_string(seconds) + " s, expected " +
                           std::to_string(range.min) + " to " + std::to_string(range.max));
    }
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, SpeechIsEvenlyLoud) {
  const double median = speechLevel();
  ASSERT_GT(median, -30.0) << "speech is far too quiet";
  ASSERT_LT(median, -10.0) << "speech is far too loud";
  std::vector<std::string> problems;
  for (const Checked* c : decoded(Spoken)) {
    const double l = level(*c);
    if (std::abs(l - median) > 2.0)
      problems.push_back(c->recording.path + ": " + std::to_string(l) + " dB against " + std::to_string(median));
    if (peakDb(c->sound.samples) > -0.5) problems.push_back(c->recording.path + ": clips");
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, ConsonantsAreHeardAndPausesAreSilent) {
  const double median = speechLevel();
  std::vector<std::string> problems;
  for (const Checked* c : decoded({RecordingKind::Consonant})) {
    const double peak = peakDb(c->sound.samples);
    if (isGlottalStop(c->recording)) {
      if (peak > -60.0) problems.push_back(c->recording.path + ": a glottal stop should be a silent break");
      continue;
    }
    if (peak < -45.0) problems.push_back(c->recording.path + ": cannot be heard");
    if (level(*c) > median + 1.0) problems.push_back(c->recording.path + ": louder than the syllables");
  }
  for (const Checked* c : decoded({RecordingKind::Pause}))
    if (peakDb(c->sound.samples) > -60.0) problems.push_back(c->recording.path + ": not silent");
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, SyllablesRunTogether) {
  // The engine plays a word syllable after syllable; silence at either end of
  // a syllable would be heard as a gap inside the word.
  std::vector<std::string> problems;
  for (const Checked* c : decoded({RecordingKind::Syllable, RecordingKind::Consonant})) {
    if (isGlottalStop(c->recording)) continue;
    const double lead = leadingSilenceSeconds(c->sound.samples, c->sound.sampleRate, -50.0);
    const double trail = trailingSilenceSeconds(c->sound.samples, c->sound.sampleRate, -50.0);
    if (lead > 0.01 || trail > 0.01)
      problems.push_back(c->recording.path + ": " + std::to_string(lead) + " s silent at the start, " +
                         std::to_string(trail) + " s at the end");
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, MusicLiesWellBelowSpeech) {
  const double median = speechLevel();
  const auto music = decoded({RecordingKind::Loop, RecordingKind::Once});
  ASSERT_EQ(music.size(), 4u);
  for (const Checked* c : music) {
    SCOPED_TRACE(c->recording.path);
    EXPECT_LE(level(*c), median - 8.0);
    EXPECT_GE(level(*c), median - 25.0) << "so quiet it is lost";
  }
}

TEST_F(Recordings, BackgroundLoopsJoinWithoutASeam) {
  const auto loops = decoded({RecordingKind::Loop});
  ASSERT_EQ(loops.size(), 2u);
  for (const Checked* c : loops) {
    SCOPED_TRACE(c->recording.path);
    const std::vector<std::int16_t>& s = c->sound.samples;
    const auto edge = static_cast<std::size_t>(c->sound.sampleRate / 20);
    ASSERT_GT(s.size(), 4 * edge);
    // No gap: the music sounds right up to its end and from its very start.
    EXPECT_GT(activeRmsDb(std::span(s).first(edge), c->sound.sampleRate), -50.0);
    EXPECT_GT(activeRmsDb(std::span(s).last(edge), c->sound.sampleRate), -50.0);
    // No click: the step from the last sample back to the first is no larger
    // than the steps the music takes anywhere inside.
    std::vector<int> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    const int usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), usual);
  }
}

TEST_F(Recordings, AllRecordingsFitTheBudget) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(AppDir / "sounds"))
    if (entry.is_regular_file()) total += entry.file_size();
  EXPECT_GT(total, 0u);
  EXPECT_LE(total, 25u * 1000 * 1000) << total << " bytes";
}

TEST_F(Recordings, TheSyllableFoldersAreThoseOfTheThreeDialects) {
  // S ships with every build; A can be chosen in the menu and C is a build
  // setting, and the recordings are the same for every build.
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(AppDir / "sounds" / "ABSounds2"))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  EXPECT_EQ(folders, (std::set<std::string>{"A", "C", "S"}));
}

TEST_F(Recordings, HebrewWordsAreSaidAtAboutThreeSyllablesASecond) {
  // A beginner follows about three syllables a second. The syllables are those
  // the engine queues when it reads the word (each file with a vowel), the time
  // is how long the recording sounds.
  std::vector<std::string> problems;
  std::vector<std::pair<double, std::string>> rates;
  for (const Checked* c : decoded({RecordingKind::Word})) {
    const auto syllables = std::count_if(c->recording.reading.begin(), c->recording.reading.end(),
                                         [](const std::string& f) { return RecordingCatalog::holdsAVowel(f); });
    const double seconds = soundingSeconds(c->sound.samples, c->sound.sampleRate);
    ASSERT_GT(seconds, 0.0) << c->recording.path;
    const double rate = static_cast<double>(syllables) / seconds;
    rates.emplace_back(rate, c->recording.path);
    std::ostringstream row;
    row << c->recording.path << ": " << syllables << " syllables in " << seconds << " s, " << rate << " a second";
    std::cout << row.str() << "\n";
    if (rate < 2.5 || rate > 3.5) problems.push_back(row.str());
  }
  std::vector<double> ashkenazi;
  for (const auto& [rate, path] : rates)
    if (path.starts_with("sounds/A/")) ashkenazi.push_back(rate);
  ASSERT_EQ(ashkenazi.size(), 94u);
  std::sort(ashkenazi.begin(), ashkenazi.end());
  std::cout << "syllable rate of the Ashkenazi words: " << ashkenazi.front() << " to " << ashkenazi.back()
            << ", median " << ashkenazi[ashkenazi.size() / 2] << "\n";
  ASSERT_EQ(rates.size(), 2 * 94u) << "each word in S and in A";
  std::sort(rates.begin(), rates.end());
  std::cout << "syllable rate: " << rates.front().first << " (" << rates.front().second << ") to "
            << rates.back().first << " (" << rates.back().second << "), median " << rates[rates.size() / 2].first
            << "\n";
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, EveryHebrewWordSaysThePhonemesTheEngineQueues) {
  // espeak-ng's own account of each word it said (noted by the generator) must
  // be the sounds of the syllables the engine plays, so that no letter is read
  // as another (a g said as j, a ch as k).
  const nlohmann::json notes = saidNotes();
  ASSERT_TRUE(notes.is_object() && !notes.empty()) << "no notes of what espeak-ng said";
  std::vector<std::string> problems;
  std::set<std::string> words;
  for (const Recording& r : catalog->ofKind(RecordingKind::Word)) {
    words.insert(r.path);
    std::string expected;
    for (const std::string& file : r.reading) {
      const auto sound = readingSound(file);
      if (!sound) {
        problems.push_back(r.path + ": the engine queues " + file + ", a file of no known sound");
        continue;
      }
      expected += *sound;
    }
    const std::string key = r.path.substr(std::string("sounds/").size());
    if (!notes.contains(key)) {
      problems.push_back(r.path + ": no note of what was said");
      continue;
    }
    std::string said;
    for (const auto& part : notes[key]["parts"])
      for (const auto& phoneme : part["said"]) said += phoneme.get<std::string>();
    std::erase(said, ':');  // a vowel held longer is the same vowel
    if (heldOnce(said) != heldOnce(expected))
      problems.push_back(r.path + ": says \"" + said + "\", the engine reads \"" + expected + "\"");
  }
  EXPECT_EQ(words.size(), 2 * 94u) << "each word in S and in A";
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, EveryHebrewRecordingHasItsAshkenaziTake) {
  // Derived from the content by the app's own paths: each letter's and mark's
  // name, sound and questions and each word have a take in A that is there
  // and decodes; those whose Hebrew A says otherwise are recordings of their
  // own (qamats as o: kamaz, yavo; tav without dagesh as s: et).
  const LessonContent content = LessonContent::builtIn();
  std::vector<std::string> paths;
  for (const auto* table : {&content.Alef_Bet_Letters, &content.NikudList})
    for (const std::string& name : *table) {
      for (const std::string& p : nameSoundPaths(name, "A")) paths.push_back(p);
      paths.push_back(findSoundPath(name, "A"));
      paths.push_back(findPleaseSoundPath(name, "A"));
    }
  for (const std::string& entry : content.MergedArrays) paths.push_back(wordSoundPath(splitEntry(entry).gloss, "A"));
  std::vector<std::string> problems;
  for (const std::string& path : paths) {
    const auto it = std::find_if(checked->begin(), checked->end(), [&](const Checked& c) { return c.recording.path == path; });
    if (it == checked->end() || !it->present || !it->sound.ok() || it->sound.samples.empty())
      problems.push_back(path + ": missing or does not decode");
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
  const auto bytes = [](const std::string& path) {
    std::ifstream in(AppDir / path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  for (const char* own : {"kamaz2.mp3", "kamaz.mp3", "find_kamaz.mp3", "bet2.mp3", "he_will_come2.mp3", "object_marker2.mp3"})
    EXPECT_NE(bytes(std::string("sounds/A/") + own), bytes(std::string("sounds/") + own)) << own << " is said as in S";
  for (const char* same : {"patach.mp3", "alef2.mp3", "with2.mp3"})
    EXPECT_EQ(bytes(std::string("sounds/A/") + same), bytes(std::string("sounds/") + same)) << same << " is a copy";
}

TEST_F(Recordings, EveryRecordingHeardOnItsOwnFadesIntoSilence) {
  // A recording that stops at full voice is heard as cut off. A fade of 30 ms
  // or more leaves its last 5 ms at least 12 dB and its last millisecond at
  // least 26 dB under its level, even from full voice (a fade of 8 ms leaves
  // them about 6 and 19 dB under). Syllables are left out: they join into
  // words, and a long fade would be heard inside the word.
  std::vector<std::string> problems;
  for (const Checked* c : decoded({RecordingKind::Name, RecordingKind::ItemSound, RecordingKind::Question,
                                   RecordingKind::Word, RecordingKind::Meaning, RecordingKind::Prompt})) {
    const auto& s = c->sound.samples;
    const auto lastOf = [&](double seconds) {
      return std::span(s).last(std::min(s.size(), static_cast<std::size_t>(seconds * c->sound.sampleRate)));
    };
    const auto rmsDb = [](std::span<const std::int16_t> part) {
      double sum = 0;
      for (std::int16_t x : part) sum += double(x) * x;
      return 10 * std::log10(sum / static_cast<double>(std::max<std::size_t>(part.size(), 1)) / (32768.0 * 32768.0) + 1e-20);
    };
    const double tail = rmsDb(lastOf(0.005)), last = rmsDb(lastOf(0.001));
    if (tail > level(*c) - 12.0 || last > level(*c) - 26.0) {
      std::ostringstream row;
      row << c->recording.path << ": its last 5 ms at " << tail << " dB, its last 1 ms at " << last << " dB, level "
          << level(*c) << " dB";
      problems.push_back(row.str());
    }
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, TheGOfNegevIsAStop) {
  // A g between two vowels that does not close runs into a y (ba-ne-yev). A
  // stop falls silent for its closure: 25 ms and more at least 25 dB under
  // the word's level, between its first and last sounds.
  for (const char* path : {"sounds/in_the_negev2.mp3", "sounds/A/in_the_negev2.mp3"}) {
    SCOPED_TRACE(path);
    const auto it = std::find_if(checked->begin(), checked->end(), [&](const Checked& c) { return c.recording.path == path; });
    ASSERT_NE(it, checked->end());
    ASSERT_TRUE(it->sound.ok());
    const auto& s = it->sound.samples;
    const auto window = static_cast<std::size_t>(it->sound.sampleRate / 200);
    const double quiet = std::pow(10.0, (level(*it) - 25.0) / 10.0) * 32768.0 * 32768.0;
    double longest = 0, run = 0;
    // The first and last 120 ms hold the word's first and last sounds.
    const auto edge = static_cast<std::size_t>(0.12 * it->sound.sampleRate);
    for (std::size_t start = edge; start + window + edge <= s.size(); start += window) {
      double sum = 0;
      for (std::size_t i = start; i < start + window; ++i) sum += double(s[i]) * s[i];
      run = sum / static_cast<double>(window) < quiet ? run + 0.005 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 0.025) << "the longest closure inside the word lasts " << longest << " s";
  }
}

TEST_F(Recordings, TheOtherDialectsSayTheirOwnSounds) {
  // espeak-ng's account of each per-token recording (a copy says what its
  // source says) against the sounds of its dialect; and at the pace of the
  // Hebrew of S, three syllables a second.
  const nlohmann::json notes = saidNotes();
  ASSERT_TRUE(notes.is_object() && !notes.empty()) << "no notes of what espeak-ng said";
  std::vector<std::string> problems;
  std::size_t checked = 0;
  for (const Checked* c : decoded({RecordingKind::Syllable, RecordingKind::Consonant})) {
    const std::string& path = c->recording.path;
    if (path.find("/S/") != std::string::npos || isGlottalStop(c->recording)) continue;
    const std::string dialect = path.substr(std::string("sounds/ABSounds2/").size(), 1);
    const std::string name = RecordingCatalog::perTokenName(path.substr(path.rfind('/') + 1));
    const auto expected = perTokenSound(dialect, name);
    const std::string key = path.substr(std::string("sounds/").size());
    if (!expected) {
      problems.push_back(path + ": named after no known letter and vowel");
      continue;
    }
    if (!notes.contains(key)) {
      problems.push_back(path + ": no note of what was said");
      continue;
    }
    std::string said;
    for (const auto& part : notes[key]["parts"]) {
      for (const auto& phoneme : part["said"]) said += phoneme.get<std::string>();
      if (part.contains("pace") && (part["pace"].get<double>() < 2.5 || part["pace"].get<double>() > 3.5))
        problems.push_back(path + ": said at " + std::to_string(part["pace"].get<double>()) + " syllables a second");
    }
    std::erase(said, ':');
    if (said != *expected) problems.push_back(path + ": says \"" + said + "\", dialect " + dialect + " reads \"" + *expected + "\"");
    ++checked;
  }
  EXPECT_GT(checked, 400u);
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(Recordings, EverySyllableIsWithinEightDecibelsOfTheOthers) {
  // The engine plays syllables and lone consonants one after another, over the
  // music: a final f or ch far below the vowels around it is lost.
  double quietest = 0, loudest = -200;
  std::string quietestPath, loudestPath;
  for (const Checked* c : decoded({RecordingKind::Syllable, RecordingKind::Consonant})) {
    if (isGlottalStop(c->recording)) continue;
    const double l = level(*c);
    if (l < quietest) std::tie(quietest, quietestPath) = std::tie(l, c->recording.path);
    if (l > loudest) std::tie(loudest, loudestPath) = std::tie(l, c->recording.path);
  }
  std::cout << "syllable levels: " << quietest << " dB (" << quietestPath << ") to " << loudest << " dB ("
            << loudestPath << ")\n";
  EXPECT_LE(loudest - quietest, 8.0) << quietestPath << " against " << loudestPath;
}

TEST_F(Recordings, MusicPlayedThroughHasNoDeadAirAtItsEnds) {
  // The ending is played twice in a row and the splash once: a silent tail is
  // heard as a pause. Quiet means 30 dB below the piece's own level.
  const auto pieces = decoded({RecordingKind::Once});
  ASSERT_EQ(pieces.size(), 2u);
  for (const Checked* c : pieces) {
    const auto [lead, trail] = quietEnds(c->sound, 30.0);
    std::cout << c->recording.path << ": " << lead << " s quiet at the start, " << trail << " s at the end\n";
    EXPECT_LE(lead, 0.1) << c->recording.path;
    EXPECT_LE(trail, 0.3) << c->recording.path;
  }
}
