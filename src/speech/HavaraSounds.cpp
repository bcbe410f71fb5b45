/*
 * Turns pronunciation tokens such as "Bet-Kamaz" into the paths of the recordings that read them.
 * buildQueue cuts the tokens with words and sends each word through wordFiles to readWord, which
 * lets applyWordRules rewrite the tokens in place, settles the word's start and end, and asks
 * fileFor for each path. Dialect "S" finds its file through get_num and the ABSounds table; other
 * dialects build the name from the token's text. The word rules add and remove no tokens, so
 * tokens, causes and readings share one index.
 */
#include "speech/HavaraSounds.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace lumeno {

namespace {

// The order is the numbering that LetterStems uses and get_num multiplies by six, so a stem moved
// here must be renumbered there.
constexpr std::array<std::string_view, 22> Stems = {
    "01-alef",  "02-bet",   "03-gimel",  "04-dalet", "05-hei",    "06-vav-vet", "07-zain", "08-chet",
    "09-tav-tet", "10-yod", "11-chaf",   "12-lamed", "13-mem",    "14-nun",     "15-samech", "16-ain",
    "17-pei",   "18-fei",   "19-Tzadi",  "20-kuf-kaf", "21-reish", "22-shin"};

constexpr std::array<std::string_view, 6> VowelSuffixes = {"", "-ah", "-eh", "-ih", "-oh", "-uh"};

struct LetterStem {
  std::string_view letter;
  int stem;
};

// The letter parts each stem reads.
constexpr std::array<LetterStem, 32> LetterStems = {{
    {"Alef", 0},    {"Bet", 1},        {"Gimel", 2},  {"Daled", 3},      {"Hei", 4},
    {"Vav", 5},     {"Vet", 5},        {"Zain", 6},   {"Chet", 7},       {"Tet", 8},
    {"Taf", 8},     {"Saf", 8},        {"Yud", 9},    {"Chaf", 10},      {"Chaf_Sofit", 10},
    {"Lamed", 11},  {"Mem", 12},       {"Mem_Sofit", 12}, {"Nun", 13},   {"Nun_Sofit", 13},
    {"Samech", 14}, {"Sin", 14},       {"Ain", 15},   {"Pei", 16},       {"Fei", 17},
    {"Fei_Sofit", 17}, {"Tzadi", 18},  {"Tzadi_Sofit", 18}, {"Kuf", 19}, {"Kaf", 19},
    {"Reish", 20},  {"Shin", 21},
}};

struct VowelClass {
  std::string_view vowel;
  int sound;
};

// Names are matched whole, so "Patach_Gnuva" is not "Patach" and gets 0 from get_vowelSound, the
// same as "Shva".
constexpr std::array<VowelClass, 16> VowelClasses = {{
    {"Chataf_Patach", 1}, {"Patach", 1},       {"Kamaz", 1},
    {"Chataf_Segol", 2},  {"Zere", 2},         {"Segol", 2},         {"Shvana", 2},
    {"Chirik_Male", 3},   {"Chirik_Chaser", 3},
    {"Cholam_Chaser", 4}, {"Cholam_Male", 4},  {"Chataf_Kamaz", 4},  {"Kamaz_Katan", 4},
    {"Kubutz", 5},        {"Shuruk", 5},       {"Shva", 0},
}};

// The stems fill 22 * 6 = 132 names, 0..131, so the special recordings start at 132. Another stem
// would shift all of these and the array size.
constexpr int ChetPatachGnuva = 132;
constexpr int Silence = 133;
constexpr int Drums = 134;
constexpr int AlefShva = 135;
constexpr int HeiPatachGnuva = 136;
constexpr int AinPatachGnuva = 137;

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> options) {
  return std::find(options.begin(), options.end(), s) != options.end();
}

// A patah under the last letter of a word that is a het, an ayin or a hei
// (one that is sounded: a final hei carries a vowel only with its mappiq)
// is read before its letter: ru-ach, ya-du-a, ga-vo-ah.
bool takesFurtivePatach(std::string_view token) {
  return isOneOf(token, {"Chet-Patach", "Chet-Chataf_Patach", "Ain-Patach", "Hei-Patach"});
}

// Replaces everything after the first dash: "Kaf-Kamaz" with "Cholam_Chaser" becomes
// "Kaf-Cholam_Chaser". The letter is copied first, so a caller may assign the result to the token
// it passed in.
std::string withVowel(std::string_view token, std::string_view vowel) {
  std::string out(HavaraSounds::letterPart(token));
  out += '-';
  out += vowel;
  return out;
}

// A character on its own: the word separators and passed-through characters,
// which bound a word for the start and end rules.
bool isOneCharacter(std::string_view token) { return utf8Length(token) == 1; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

using Cause = HavaraSounds::Cause;

// Overwrites the four tokens in place, so that the later rules see the letters of the name as
// spoken. `causes` must already be as long as the word.
bool divineName(HavaraTokens& word, std::vector<Cause>& causes) {
  // A separator takes index 0, so starts up to 3 leave room for it and two prefix letters.
  for (std::size_t y = 0; y <= 3; ++y) {
    if (word.size() <= y + 3 || HavaraSounds::letterPart(word[y]) != "Yud") continue;
    // Only the first position that fits is tried. After a one-letter prefix
    // (ba-, la-, va-) the yod of the name carries no vowel: the prefix takes
    // the alef's vowel, and the alef that is read in its place stays silent.
    const bool afterPrefix = y > 0 && word[y] == "Yud";
    if ((afterPrefix || isOneOf(word[y], {"Yud-Segol", "Yud-Chataf_Segol", "Yud-Zere", "Yud-Shva"})) &&
        HavaraSounds::letterPart(word[y + 1]) == "Hei" &&
        isOneOf(word[y + 2], {"Vav-Kamaz", "Vav-Patach", "Vav-Chataf_Patach"}) && word[y + 3] == "Hei") {
      word[y] = afterPrefix ? "Alef" : "Alef-Chataf_Patach";
      word[y + 1] = "Daled-Cholam_Chaser";
      word[y + 2] = "Nun-Kamaz";
      word[y + 3] = "Yud";
      for (std::size_t k = y; k < y + 4; ++k) causes[k] = Cause::DivineName;
      return true;
    }
    return false;
  }
  return false;
}

// Sounds at most one sheva, the last one still named "Shva". Those after a qamats were renamed
// "ShvaNach" by applyWordRules and are passed over here.
void soundedSheva(HavaraTokens& word, std::vector<Cause>& causes) {
  const auto& V = HavaraSounds::vowelPart;
  std::size_t last = word.size();
  for (std::size_t i = 0; i < word.size(); ++i)
    if (V(word[i]) == "Shva") last = i;
  if (last == word.size()) return;
  // A sheva under a doubled pe, kaf, bet or tav is sounded. Only the sheva
  // in question counts: a sounded sheva earlier in the word says nothing
  // about this one (be-dim-a, not be-di-me-a).
  Cause cause = Cause::None;
  if (isOneOf(HavaraSounds::letterPart(word[last]), {"Pei", "Kaf", "Bet", "Taf"})) cause = Cause::ShevaUnderDagesh;
  // The tests on neighbours need a token after the sheva. The first that fits sets the cause, and
  // those below it then leave it alone.
  if (last + 1 < word.size()) {
    // A bare "Shuruk" has no dash and so an empty vowel part; it has to be matched as a whole
    // token.
    if (last > 0 && cause == Cause::None && isOneOf(word[last - 1], {"Shuruk", "-Shuruk"}))
      cause = Cause::ShevaAfterLongVowel;
    if (last > 0 && cause == Cause::None && word[last - 1] == "Hei-Patach") cause = Cause::ShevaAfterHa;
    if (last > 0 && cause == Cause::None && V(word[last - 1]) == "Shva") cause = Cause::ShevaAfterSheva;
    if (last > 0 && cause == Cause::None &&
        isOneOf(V(word[last - 1]), {"Kamaz", "Zere", "Chirik_Male", "Cholam_Male", "Cholam_Chaser", "Shuruk"}))
      cause = Cause::ShevaAfterLongVowel;
    // The following vowel overrides every cause found so far, even a doubled letter. readWord may
    // still sound the sheva if it opens the word.
    if (isOneOf(V(word[last + 1]), {"Shva", "Shvana", "Cholam_Chaser"})) cause = Cause::None;
  }
  if (cause != Cause::None) {
    word[last] = withVowel(word[last], "Shvana");
    causes[last] = cause;
  }
}

}  // namespace

// Built once, on the first call. Slot 6 * k + v must match the sum in get_num: stem 1 with vowel 1
// is slot 7, "02-bet-ah.mp3".
const std::array<std::string, 138>& HavaraSounds::ABSounds() {
  static const std::array<std::string, 138> names = [] {
    std::array<std::string, 138> n;
    for (std::size_t k = 0; k < Stems.size(); ++k)
      for (std::size_t v = 0; v < VowelSuffixes.size(); ++v)
        n[6 * k + v] = std::string(Stems[k]) + std::string(VowelSuffixes[v]) + ".mp3";
    n[ChetPatachGnuva] = "23-chet-ah-ex.mp3";
    n[Silence] = "silence.mp3";
    n[Drums] = "drums.mp3";
    n[AlefShva] = "01-alef.mp3";
    n[HeiPatachGnuva] = "24-hei-ah-ex.mp3";
    n[AinPatachGnuva] = "25-ain-ah-ex.mp3";
    return n;
  }();
  return names;
}

int HavaraSounds::get_vowelSound(std::string_view vowel) {
  for (const VowelClass& v : VowelClasses)
    if (v.vowel == vowel) return v.sound;
  return 0;
}

// Whole tokens are tested first because the general sum would lose them: "Chet-Patach_Gnuva" would
// find the stem of Chet with vowel 0, the plain "08-chet.mp3".
int HavaraSounds::get_num(std::string_view token) {
  if (token == "Chet-Patach_Gnuva") return ChetPatachGnuva;
  if (token == "Alef-Shva") return AlefShva;
  if (token == "Hei-Patach_Gnuva") return HeiPatachGnuva;
  if (token == "Ain-Patach_Gnuva") return AinPatachGnuva;
  int index = -1;
  const std::string_view letter = letterPart(token);
  for (const LetterStem& ls : LetterStems) {
    if (ls.letter != letter) continue;
    const std::size_t dash = token.find('-');
    const std::string_view rest = dash == std::string_view::npos ? std::string_view() : token.substr(dash + 1);
    index = 6 * ls.stem + get_vowelSound(rest);
    break;
  }
  if (token == " ") index = Silence;
  if (token == "!") index = Drums;
  return index;
}

std::string HavaraSounds::TurnUpperCase(std::string_view token) {
  std::string out(token);
  bool pieceStart = true;
  for (char& c : out) {
    if (pieceStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    pieceStart = c == '_' || c == '-';
  }
  return out;
}

std::string_view HavaraSounds::letterPart(std::string_view token) { return token.substr(0, token.find('-')); }

std::string_view HavaraSounds::vowelPart(std::string_view token) {
  const std::size_t dash = token.find('-');
  if (dash == std::string_view::npos) return {};
  const std::string_view rest = token.substr(dash + 1);
  return rest.substr(0, rest.find('-'));
}

bool HavaraSounds::hasVowel(std::string_view token) { return token.find('-') != std::string_view::npos; }

bool HavaraSounds::tellsTavByDagesh(std::string_view dialect) { return dialect == "A"; }

// Outside "S" the path is built without a table: "Chaf_Sofit-Chataf_Patach" in "A" gives
// "sounds/ABSounds2/A/a_chaf-patach.mp3".
std::string HavaraSounds::fileFor(std::string_view token, std::string_view dialect) {
  std::string path(Assets);
  path += "ABSounds" + std::to_string(speed) + "/";
  if (dialect == "S") {
    const int index = get_num(token);
    if (index < 0) return {};
    return path + "S/" + ABSounds()[static_cast<std::size_t>(index)];
  }
  std::string name;
  // These keep their whole name; the general branch would cut "Patach_Gnuva" to "Patach" and drop
  // the sheva of the alef.
  if (token.ends_with("-Patach_Gnuva") || token == "Alef-Shva") {
    name = token;
  } else if (token == " ") {
    name = "silence";
  } else {
    // Final forms share the plain letter's recording ("Chaf_Sofit" reads Chaf).
    const std::string_view letter = letterPart(token);
    name = letter.substr(0, letter.find('_'));
    const std::string_view vowel = vowelPart(token);
    // A silent sheva adds nothing to the name, so "Bet-Shva" and "Bet" share a recording, while
    // "Shvana" is kept.
    if (hasVowel(token) && vowel != "Shva") {
      std::string_view word = vowel.substr(0, vowel.find('_'));
      // A hataf vowel reads as its full vowel (Chataf_Patach as Patach).
      if (vowel.starts_with("Chataf") && vowel.find('_') != std::string_view::npos) {
        const std::string_view after = vowel.substr(vowel.find('_') + 1);
        word = after.substr(0, after.find('_'));
      }
      // A qamats qatan is the dialect's short o: the qamats itself in A,
      // whose holam is oy, the holam elsewhere.
      if (vowel == "Kamaz_Katan") word = dialect == "A" ? "Kamaz" : "Cholam";
      name += '-';
      name += word;
    }
  }
  path += dialect;
  path += '/';
  path += lower(dialect) + "_" + lower(name) + ".mp3";
  return path;
}

// The order of the steps counts: the divine name is replaced before its written vowels can set off
// other rules, and shevas after a qamats are hidden before soundedSheva picks one.
HavaraSounds::WordReading HavaraSounds::applyWordRules(HavaraTokens& word, std::string_view dialect) {
  WordReading reading;
  reading.causes.assign(word.size(), Cause::None);
  reading.divineName = divineName(word, reading.causes);

  if (dialect == "C") {
    // In a run of segols every one but the last reads as tsere.
    for (std::size_t i = 0; i + 1 < word.size(); ++i)
      if (vowelPart(word[i]) == "Segol" && vowelPart(word[i + 1]) == "Segol") word[i] = withVowel(word[i], "Zere");
  }

  // The name "ShvaNach" is temporary and keeps soundedSheva from finding the sheva: after
  // "Shin-Kamaz", "Mem-Shva" stays silent.
  for (std::size_t i = 0; i + 1 < word.size(); ++i) {
    if (vowelPart(word[i]) != "Kamaz" || !hasVowel(word[i + 1])) continue;
    const std::string_view next = vowelPart(word[i + 1]);
    if (next == "Shva")
      word[i + 1] = withVowel(word[i + 1], "ShvaNach");  // a silent sheva closes the qamats syllable
    else if (next == "Chataf_Kamaz") {
      word[i] = withVowel(word[i], "Cholam_Chaser");  // the qamats reads o
      reading.causes[i] = Cause::QamatsBeforeHatafQamats;
    }
  }

  soundedSheva(word, reading.causes);

  // The size counts a leading separator: " ", "Kaf-Kamaz", "Lamed" is 3. This comes after
  // soundedSheva, which would leave a sheva silent before the new "Cholam_Chaser".
  if (word.size() >= 2 && word.size() <= 5 && word.back() == "Lamed" &&
      isOneOf(word[word.size() - 2], {"Kaf-Kamaz", "Chaf-Kamaz"})) {
    word[word.size() - 2] = withVowel(word[word.size() - 2], "Cholam_Chaser");
    reading.causes[word.size() - 2] = Cause::QamatsOfKol;
    reading.kol = true;
  }

  // Takes the temporary name back, since the start rule in readWord and the naming in fileFor look
  // for "Shva".
  for (HavaraToken& t : word) {
    if (vowelPart(t) != "ShvaNach") continue;
    const std::size_t at = t.find('-') + 1;
    t.replace(at, std::string_view("ShvaNach").size(), "Shva");
  }
  return reading;
}

// Rewrites `word` from left to right, so a test on word[i - 1] sees that token as finally read,
// while one on word[i + 1] sees it as applyWordRules left it. A silent token keeps its entry, with
// an empty file.
std::vector<HavaraSounds::TokenReading> HavaraSounds::readWord(HavaraTokens word, std::string_view dialect,
                                                               WordReading* rules) {
  WordReading found = applyWordRules(word, dialect);
  std::vector<TokenReading> out(word.size());
  const std::size_t n = word.size();
  for (std::size_t i = 0; i < n; ++i) {
    HavaraToken& t = word[i];
    Cause cause = found.causes[i];
    if (vowelPart(t) == "Kamaz_Katan") cause = Cause::QamatsQatan;
    // "Shuruk-Kamaz" becomes "Vav-Kamaz": the six letters of "Shuruk" are cut and the dash stays.
    if (t == "Shuruk" || t == "-Shuruk")
      t = "Alef-Shuruk";  // vav with dagesh on its own is the vowel u
    else if (t.starts_with("Shuruk-"))
      t = "Vav" + t.substr(6);  // with a vowel after it, it is a consonant vav

    const bool atStart = i == 0 || isOneCharacter(word[i - 1]);
    if (atStart && t.ends_with("-Shva")) t += "na";  // a sheva that opens a word is sounded
    if (atStart && vowelPart(t) == "Shvana") cause = Cause::ShevaOpensWord;

    bool silent = false;
    // A one-letter word is both start and end: "Bet-Shva" has just become "Bet-Shvana" and is cut
    // to "Bet" below, with its cause cleared.
    const bool atEnd = i + 1 == n || isOneCharacter(word[i + 1]);
    if (atEnd) {
      if (takesFurtivePatach(t) && (i != 0 || letterPart(t) == "Chet")) {
        t = std::string(letterPart(t)) + "-Patach_Gnuva";
        cause = Cause::FurtivePatach;
      } else if (vowelPart(t) == "Shvana") {
        t = std::string(letterPart(t));  // no vowel after the last letter
        cause = Cause::None;
      } else if (isOneOf(t, {"Hei", "Alef", "Ain"}) && i != 0) {
        silent = true;
      }
    }
    if (t == "Alef") silent = true;
    if (t == "Yud") {
      if (i + 1 < n && word[i + 1] == "Vav") silent = true;
      if (dialect != "S" && i > 0 && vowelPart(word[i - 1]) == "Zere") silent = true;
    }
    out[i].token = t;
    out[i].cause = cause;
    if (!silent) out[i].file = fileFor(t, dialect);
  }
  if (rules) *rules = std::move(found);
  return out;
}

SoundEntry HavaraSounds::wordFiles(HavaraTokens word, std::string_view dialect) {
  SoundEntry files;
  for (TokenReading& t : readWord(std::move(word), dialect))
    if (!t.file.empty()) files.push_back(std::move(t.file));
  return files;
}

// {"bet-patach", "", " ", "gimel"} gives {"Bet-Patach"} and {" ", "Gimel"}, with indexes {0} and
// {2, 3}. Both lists start with one empty word and grow together, so back() is valid from the
// first token on.
std::vector<HavaraTokens> HavaraSounds::words(const HavaraTokens& tokens,
                                              std::vector<std::vector<std::size_t>>* indexes) {
  std::vector<HavaraTokens> out(1);
  if (indexes) indexes->assign(1, {});
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::string t = TurnUpperCase(tokens[i]);
    if (t == " " || t == "\n") {
      out.push_back({std::move(t)});
      if (indexes) indexes->push_back({i});
    } else if (!t.empty()) {
      out.back().push_back(std::move(t));
      if (indexes) indexes->back().push_back(i);
    }
  }
  return out;
}

// A word without recordings keeps its empty entry, so queue positions equal word positions; no
// tokens at all still give one empty entry.
SoundQueue HavaraSounds::buildQueue(const HavaraTokens& tokens, std::string_view dialect) {
  std::vector<HavaraTokens> all = words(tokens);
  SoundQueue queue;
  queue.reserve(all.size());
  for (HavaraTokens& word : all) queue.push_back(wordFiles(std::move(word), dialect));
  return queue;
}

}  // namespace lumeno
