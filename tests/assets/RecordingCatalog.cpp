#include "assets/RecordingCatalog.h"

#include <array>
#include <set>
#include <string_view>

#include "content/AssetPaths.h"
#include "content/LessonContent.h"
#include "platform/Utf8.h"

namespace lumeno::test {
namespace {

// The syllable table of dialect "S" as the reading engine names its files.
constexpr std::array<std::string_view, 22> Stems = {
    "01-alef", "02-bet",   "03-gimel",  "04-dalet", "05-hei",    "06-vav-vet", "07-zain",  "08-chet",
    "09-tav-tet", "10-yod", "11-chaf",  "12-lamed", "13-mem",    "14-nun",     "15-samech", "16-ain",
    "17-pei",  "18-fei",   "19-Tzadi",  "20-kuf-kaf", "21-reish", "22-shin"};
constexpr std::array<std::string_view, 6> Forms = {"", "-ah", "-eh", "-ih", "-oh", "-uh"};
constexpr std::string_view SyllableFolder = "sounds/ABSounds2/S/";

struct Fixed {
  std::string_view file;
  RecordingKind kind;
  std::string_view origin;
};

// The prompts, clicks and music that the lessons, the UI kit, the splash and
// the menu play by name.
constexpr std::array<Fixed, 17> FixedFiles = {{
    {"click.mp3", RecordingKind::Click, "pointer over a button"},
    {"clickerx.mp3", RecordingKind::Click, "button or block pressed"},
    {"not_there.mp3", RecordingKind::Click, "a block let go on another goes back"},
    {"drums.mp3", RecordingKind::Drums, "lead-in of every question"},
    {"thats_wright2.mp3", RecordingKind::Prompt, "praise"},
    {"congratulations.mp3", RecordingKind::Prompt, "end of a quiz"},
    {"create_the_word.mp3", RecordingKind::Prompt, "lessons 6 to 8"},
    {"that_means.mp3", RecordingKind::Prompt, "lessons 6 to 8"},
    {"please.mp3", RecordingKind::Prompt, "repeated prompts"},
    {"find_the_word.mp3", RecordingKind::Prompt, "lesson 9"},
    {"the_word.mp3", RecordingKind::Prompt, "lesson 9"},
    {"means.mp3", RecordingKind::Prompt, "lesson 9"},
    {"pause.mp3", RecordingKind::Pause, "between English and Hebrew, lessons 6 to 9"},
    {"s.mp3", RecordingKind::Loop, "music of lessons 1 to 8"},
    {"s3.mp3", RecordingKind::Loop, "music of lesson 9"},
    {"s2.mp3", RecordingKind::Once, "splash music"},
    {"s4.mp3", RecordingKind::Once, "music of the ending"},
}};

RecordingKind syllableKind(std::string_view file) {
  if (file == "silence.mp3") return RecordingKind::Pause;
  if (file == "drums.mp3") return RecordingKind::Drums;
  if (file == "23-chet-ah-ex.mp3" || file == "24-hei-ah-ex.mp3" || file == "25-ain-ah-ex.mp3")
    return RecordingKind::Syllable;
  for (std::string_view form : Forms) {
    if (form.empty()) continue;
    const std::string ending = std::string(form) + ".mp3";
    if (file.size() > ending.size() && file.substr(file.size() - ending.size()) == ending) return RecordingKind::Syllable;
  }
  return RecordingKind::Consonant;
}

}  // namespace

std::vector<std::string> RecordingCatalog::syllableTable() {
  std::vector<std::string> names;
  for (std::string_view stem : Stems)
    for (std::string_view form : Forms) names.push_back(std::string(stem) + std::string(form) + ".mp3");
  names.insert(names.end(),
               {"23-chet-ah-ex.mp3", "silence.mp3", "drums.mp3", "01-alef.mp3", "24-hei-ah-ex.mp3", "25-ain-ah-ex.mp3"});
  return names;
}

Recording& RecordingCatalog::add(std::string path, RecordingKind kind, std::string origin) {
  for (Recording& r : recordings)
    if (r.path == path) return r;
  recordings.push_back({std::move(path), kind, std::move(origin), {}});
  return recordings.back();
}

bool RecordingCatalog::holdsAVowel(const std::string& file) {
  // Per-token files are named "<dialect in lower case>_<token>.mp3".
  const bool perToken = file.size() > 2 && file[1] == '_' && file[0] >= 'a' && file[0] <= 'z';
  return (perToken ? perTokenKind(file) : syllableKind(file)) == RecordingKind::Syllable;
}

bool RecordingCatalog::isSilentLetter(const std::string& name) { return name == "Alef" || name == "Ain"; }

std::vector<Recording> RecordingCatalog::ofKind(RecordingKind kind) const {
  std::vector<Recording> out;
  for (const Recording& r : recordings)
    if (r.kind == kind) out.push_back(r);
  return out;
}

std::string RecordingCatalog::perTokenName(const std::string& file) {
  std::string name = file.substr(file.find('_') + 1);
  if (name.ends_with(".mp3")) name.resize(name.size() - 4);
  return name;
}

RecordingKind RecordingCatalog::perTokenKind(const std::string& file) {
  const std::string name = perTokenName(file);
  if (name == "silence") return RecordingKind::Pause;
  if (name == "!") return RecordingKind::Drums;
  if (name == "alef-shva") return RecordingKind::Consonant;  // plays as plain alef does
  const std::size_t dash = name.find('-');
  return dash != std::string::npos && dash + 1 < name.size() ? RecordingKind::Syllable : RecordingKind::Consonant;
}

void RecordingCatalog::addDialect(const std::string& dialect, const LessonContent& content,
                                  const WordReader& readWord, const TokenReader& readTokens) {
  // Paths are gathered first: the rows of two columns are many, and most
  // name the same recordings.
  std::set<std::string> paths;
  const auto collect = [&](const std::vector<std::vector<std::string>>& queue) {
    for (const auto& entry : queue) paths.insert(entry.begin(), entry.end());
  };
  for (const std::string& entry : content.MergedArrays) collect(readWord(splitEntry(entry).word));

  // A column: a letter, bare or with a mark (the board reading writes both an
  // under-mark and a mark that stands beside the letter as letter-mark).
  std::vector<std::string> columns;
  for (const std::string& letter : content.Alef_Bet_Letters) {
    columns.push_back(letter);
    for (const std::string& mark : content.NikudList) columns.push_back(letter + "-" + mark);
  }
  for (const std::string& first : columns) {
    collect(readTokens({first}, TokenSource::BoardRow));
    collect(readTokens({"shuruk", first}, TokenSource::BoardRow));
    for (const std::string& second : columns) collect(readTokens({first, second}, TokenSource::BoardRow));
  }
  const std::vector<std::vector<std::string>> special = {
      {"Bet-Kamaz", " ", "", "Bet-Kamaz"},     // the pause that opens the second word
      {"Bet-Kamaz", "Alef-Shva", "Bet"},       // a silent sheva after qamats: alef with sheva
      {"Bet", " ", "-Cholam_Male", "Bet"},     // a word that starts with vav and holam
      {"Bet", " ", "-Shuruk", "Bet"},          // ... and with vav and dagesh
      {"Bet-Patach", "!"},
  };
  for (const auto& tokens : special) collect(readTokens(tokens, TokenSource::Sequencer));

  for (const std::string& path : paths) {
    const std::string file = path.substr(path.rfind('/') + 1);
    // A character that no rule names (a stray mark, such as the holam left
    // over after hiriq and yod) has no recording in any dialect, as it has no
    // index in S: the engine passes its path over.
    const std::string name = perTokenName(file);
    if (name != "!" && utf8Length(name) == 1) continue;
    add(path, perTokenKind(file), "dialect " + dialect);
  }
}

void RecordingCatalog::addHebrew(const std::string& dialect, const LessonContent& content, const WordReader& readWord) {
  const std::string in = dialect == "S" ? "" : " (dialect " + dialect + ")";
  const auto addItem = [&](const std::string& name, const std::string& what) {
    const std::vector<std::string> clicked = nameSoundPaths(name, dialect);
    add(clicked.at(0), RecordingKind::Name, what + " " + name + in);
    add(clicked.at(1), isSilentLetter(name) ? RecordingKind::Prompt : RecordingKind::ItemSound, what + " " + name + in);
    add(findSoundPath(name, dialect), RecordingKind::Question, what + " " + name + in);
    add(findPleaseSoundPath(name, dialect), RecordingKind::Question, what + " " + name + in);
  };
  for (const std::string& name : content.Alef_Bet_Letters) addItem(name, "letter");
  for (const std::string& name : content.NikudList) addItem(name, "vowel mark");

  for (const std::string& entry : content.MergedArrays) {
    const WordEntry word = splitEntry(entry);
    std::vector<std::string> reading;
    for (const std::vector<std::string>& queued : readWord(word.word)) {
      for (const std::string& path : queued) {
        const std::string file = path.substr(path.rfind('/') + 1);
        // The syllables of a per-token dialect come with addDialect.
        if (dialect == "S") add(path, syllableKind(file), "reading of " + entry);
        reading.push_back(file);
      }
    }
    if (reading.empty()) silentWords.push_back(word.gloss + in);
    // Added after the syllables, which may move the list about.
    add(wordSoundPath(word.gloss, dialect), RecordingKind::Word, "word " + entry + in).reading = std::move(reading);
  }
}

void RecordingCatalog::addOwnTakes(const std::string& dialect, const LessonContent& content, const WordReader& readWord) {
  addHebrew(dialect, content, readWord);
}

RecordingCatalog RecordingCatalog::build(const LessonContent& content, const WordReader& readWord) {
  RecordingCatalog catalog;
  for (const std::string& name : syllableTable())
    catalog.add(std::string(SyllableFolder) + name, syllableKind(name), "syllable table");
  for (const Fixed& f : FixedFiles) catalog.add("sounds/" + std::string(f.file), f.kind, std::string(f.origin));
  catalog.addHebrew("S", content, readWord);
  for (const std::string& entry : content.MergedArrays) {
    const WordEntry word = splitEntry(entry);
    catalog.add(meaningSoundPath(word.gloss), RecordingKind::Meaning, "word " + entry);
  }
  return catalog;
}

}  // namespace lumeno::test
