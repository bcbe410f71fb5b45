/*
 * Turns the causes that the reading left on a word's tokens into plain English notes. forWord
 * walks the tokens in order, explains a token's cause where there is something to explain, and
 * remembers the last Hebrew token so that doublingDagesh can judge a dagesh by the vowel before
 * it. The causes come ready-made from TextReading, while the dagesh is looked up in the bytes of
 * the text itself. A note is stored without its opening, which numbered or sentence adds.
 */
#include "speech/ReadingNotes.h"

#include <array>
#include <utility>

namespace lumeno {

namespace {

using Cause = HavaraSounds::Cause;

constexpr std::string_view Dagesh = "\u05BC";

struct LetterName {
  std::string_view token;
  std::string_view name;
};

// Keys are compared after TurnUpperCase, so they must be spelled in its capitalised form
// ("Chaf_Sofit", not "Chaf_sofit") or they are not found.
constexpr std::array<LetterName, 33> LetterNames = {{
    {"Alef", "alef"},        {"Bet", "bet"},          {"Vet", "vet"},           {"Gimel", "gimel"},
    {"Daled", "dalet"},      {"Hei", "hei"},          {"Vav", "vav"},           {"Zain", "zayin"},
    {"Chet", "chet"},        {"Tet", "tet"},          {"Yud", "yod"},           {"Kaf", "kaf"},
    {"Chaf", "chaf"},        {"Chaf_Sofit", "final chaf"}, {"Lamed", "lamed"},  {"Mem", "mem"},
    {"Mem_Sofit", "final mem"}, {"Nun", "nun"},       {"Nun_Sofit", "final nun"}, {"Samech", "samech"},
    {"Ain", "ayin"},         {"Pei", "pe"},           {"Fei", "fe"},            {"Fei_Sofit", "final fe"},
    {"Tzadi", "tsadi"},      {"Tzadi_Sofit", "final tsadi"}, {"Kuf", "kuf"},    {"Reish", "resh"},
    {"Shin", "shin"},        {"Sin", "sin"},          {"Taf", "tav"},           {"Saf", "tav"},
    {"Shuruk", "vav"},
}};

// Null means that the cause is no sounded sheva, and forWord goes on to its other causes; a new
// sheva cause needs a case here to get a note.
const char* shevaReason(Cause cause) {
  switch (cause) {
    case Cause::ShevaOpensWord: return "it opens the word";
    case Cause::ShevaUnderDagesh: return "its letter has a dagesh";
    case Cause::ShevaAfterLongVowel: return "the letter before it has a long vowel";
    case Cause::ShevaAfterSheva: return "it is the second of two shevas in a row";
    case Cause::ShevaAfterHa: return "it follows ha- (the)";
    default: return nullptr;
  }
}

// A dagesh in a letter that follows a vowel doubles the letter: it closes the
// syllable before and opens its own (him-ma). The vav of a shuruk and the
// mappiq of a final hei are no such dagesh, and after a silent sheva or at
// the start of a word a dagesh only hardens bet, kaf, pe or tav.
bool doublingDagesh(const TextReading::Word& word, std::size_t k, std::size_t previousLetter, std::string_view text) {
  // A bet at byte 10 with a dagesh ends at 14 or later, and bytes 12 and 13 are the dagesh; a bare
  // bet ends at 12, and 10 + 4 > 12 rejects it. Both length tests must come before substr, which
  // throws when its start lies past the end of the text.
  const TextReading::Token& t = word.tokens[k];
  if (t.cause == Cause::DivineName || previousLetter >= k) return false;
  // The dagesh stands right after its letter (two bytes each), not on a vav
  // that the token took as its vowel.
  if (t.begin + 4 > t.end || t.end > text.size() || text.substr(t.begin + 2, 2) != Dagesh) return false;
  const std::string_view letter = HavaraSounds::letterPart(t.written);
  if (letter.empty() || letter == "Shuruk") return false;
  if (letter == "Hei" && k + 1 == word.tokens.size()) return false;
  const TextReading::Token& before = word.tokens[previousLetter];
  // The vowel is taken from the token as read, not as written, since it is the sounded syllable
  // before that the dagesh would close.
  const std::string_view vowel = HavaraSounds::vowelPart(before.read);
  return HavaraSounds::hasVowel(before.read) && !vowel.empty() && vowel != "Shva";
}

}  // namespace

std::string ReadingNotes::letterName(std::string_view token) {
  const std::string letter = HavaraSounds::TurnUpperCase(HavaraSounds::letterPart(token));
  for (const LetterName& l : LetterNames)
    if (l.token == letter) return std::string(l.name);
  return {};
}

// The tokens' begin and end are byte offsets, so `text` must be the well-formed text given to
// TextReading::read; for ill-formed input they count the bytes of its repaired copy.
std::vector<ReadingNotes::Note> ReadingNotes::forWord(const TextReading::Word& word, std::string_view text) {
  std::vector<Note> notes;
  if (word.rules.divineName)
    notes.push_back({true, "is the divine name: it is read Adonai (a-do-nai), as it is said, not letter by letter"});
  // The size is an index no token has and stands for "no letter yet", so the first letter gets no
  // dagesh note.
  std::size_t previousLetter = word.tokens.size();
  for (std::size_t k = 0; k < word.tokens.size(); ++k) {
    const TextReading::Token& t = word.tokens[k];
    if (!TextReading::isHebrewToken(t.written)) continue;
    const std::string letter = letterName(t.written);
    if (const char* why = shevaReason(t.cause)) {
      notes.push_back({false, "the sheva under " + letter + " is sounded, a short e: " + why});
    } else if (t.cause == Cause::QamatsOfKol) {
      notes.push_back({true, "is kol: its qamats is read o, not a"});
    } else if (t.cause == Cause::QamatsBeforeHatafQamats) {
      notes.push_back({false, "the qamats under " + letter + " is read o, not a: a hataf qamats follows it"});
    } else if (t.cause == Cause::QamatsQatan) {
      notes.push_back({false, "the qamats under " + letter + " is a qamats qatan, read o, not a"});
    } else if (t.cause == Cause::FurtivePatach) {
      notes.push_back({false, "the patah under the last letter, " + letter + ", is said before it, not after"});
    }
    // Outside the chain above, so one letter can get two notes: a sheva sounded because of its
    // dagesh, and the doubling by that same dagesh.
    if (previousLetter < word.tokens.size() && doublingDagesh(word, k, previousLetter, text))
      notes.push_back({false, "the dagesh in " + letter +
                                  " doubles it: it closes the syllable before and opens its own"});
    previousLetter = k;
  }
  return notes;
}

std::string ReadingNotes::numbered(std::size_t wordNumber, const Note& note) {
  return "word " + std::to_string(wordNumber) + (note.aboutWord ? " " : ": ") + note.text;
}

std::string ReadingNotes::sentence(const Note& note) {
  if (note.aboutWord) return "This word " + note.text;
  std::string out = note.text;
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

}  // namespace lumeno
