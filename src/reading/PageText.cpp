/*
 * Turns raw page text into words with syllables, marks, notes and a list of notices for the
 * reader. The input is cut to its size limit first, then prepared, then read by the engine;
 * offsets from the engine refer to the prepared text, while those stored in a syllable count from
 * the start of its word. Flags gathered over all the words become notices at the end, so each kind
 * of notice appears at most once.
 */
#include "reading/PageText.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "speech/ReadingNotes.h"

namespace lumeno {

namespace {

constexpr std::string_view ShevaPoint = "\u05B0";
constexpr std::string_view QamatsPoint = "\u05B8";
constexpr std::string_view QamatsQatanPoint = "\u05C7";

// The code point at `i` of well-formed UTF-8, and where the next one starts.
char32_t decodeAt(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. D6 B0 gives 0x16 shifted by six, plus 0x30, which is U+05B0.
  char32_t cp = n == 1 ? b : static_cast<char32_t>(b & (0x7F >> n));
  for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
  i += static_cast<std::size_t>(n);
  return cp;
}

bool isRightToLeftLetter(char32_t c) {
  // Hebrew points lie below U+05D0 and the Arabic vowel signs are excluded, so a mark alone gives
  // a word no direction.
  return (c >= 0x05D0 && c <= 0x05F4) || (c >= 0x0600 && c <= 0x08FF && !(c >= 0x064B && c <= 0x065F)) ||
         (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool isLeftToRightLetter(char32_t c) {
  // ASCII digits count as left-to-right letters, so a number has a direction and also counts as
  // foreign text below.
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c >= 0x0300 && c <= 0x036F) return false;  // combining marks
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows
  if (c == 0xFFFD || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE00 && c <= 0xFE6F)) return false;
  return (c >= 0x00C0 && c <= 0x058F && c != 0x00D7 && c != 0x00F7) || (c >= 0x0900 && !isRightToLeftLetter(c));
}

bool hasLeftToRightLetter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (isLeftToRightLetter(decodeAt(text, i))) return true;
  return false;
}

// A mark of the Hebrew block that no letter took: a token of its own.
bool isStrayMark(std::string_view token) {
  if (utf8Length(token) != 1) return false;
  std::size_t i = 0;
  const char32_t c = decodeAt(token, i);
  return c >= 0x0591 && c <= 0x05C7;
}

// Where the point that a mark stands for lies in the token's letters.
std::size_t findPoint(std::string_view letters, PageText::Mark mark, std::size_t& size) {
  // The plain qamats is looked for first and the qamats qatan only if it is absent. For the sheva
  // both entries are the same.
  const std::string_view points[] = {mark == PageText::Mark::SoundedSheva ? ShevaPoint : QamatsPoint,
                                     mark == PageText::Mark::SoundedSheva ? ShevaPoint : QamatsQatanPoint};
  for (const std::string_view point : points)
    if (const std::size_t at = letters.find(point); at != std::string_view::npos) {
      size = point.size();
      return at;
    }
  // A size of 0 tells the caller that the point was not found; the returned position 0 is then not
  // a match.
  size = 0;
  return 0;
}

// The last place in the first `limit` bytes where a whole word ends.
std::size_t cutAtWord(std::string_view raw, std::size_t limit) {
  // The search reads `raw[limit]`, so the text must be longer than the limit. Starting there keeps
  // a word that ends exactly at the limit whole; the whitespace itself is left out.
  for (std::size_t i = limit; i > 0; --i)
    if (raw[i] == ' ' || raw[i] == '\n' || raw[i] == '\t' || raw[i] == '\r') return i;
  // One word fills the whole limit: cut on a character's start.
  std::size_t at = limit;
  while (at > 0 && (static_cast<unsigned char>(raw[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

PageText::Direction PageText::directionOf(std::string_view text) {
  // The first letter with a direction decides; digits count, while punctuation and marks are
  // passed over.
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = decodeAt(text, i);
    if (isRightToLeftLetter(c)) return Direction::RightToLeft;
    if (isLeftToRightLetter(c)) return Direction::LeftToRight;
  }
  return Direction::Neutral;
}

PageText::Mark PageText::markOf(const TextReading::Token& token, std::string_view dialect) {
  const std::string_view written = HavaraSounds::vowelPart(token.written);
  const std::string_view read = HavaraSounds::vowelPart(token.read);
  // Compares the vowel as written with the vowel as read, so a sheva that stays a plain sheva gets
  // no mark. A written Kamaz read as Kamaz is marked in dialect "A" but not in any other.
  if (written == "Shva" && read == "Shvana") return Mark::SoundedSheva;
  if (written == "Kamaz" || written == "Kamaz_Katan") {
    // In the Ashkenazi reading every qamats is an o.
    if (read == "Kamaz_Katan" || read == "Cholam_Chaser" || (dialect == "A" && read == "Kamaz"))
      return Mark::QamatsAsO;
  }
  return Mark::None;
}

PageText::PageText(std::string_view raw, std::string_view dialect) {
  std::vector<std::string> lines;
  bool cut = false;
  if (raw.size() > MaxBytes) {
    // Cut before preparing, so that all later offsets belong to the shortened text.
    raw = raw.substr(0, cutAtWord(raw, MaxBytes));
    cut = true;
  }
  const TextReading::Prepared prepared = TextReading::prepare(raw, TextReading::Cleaning::ForReading);
  text_ = prepared.text;
  const TextReading::Reading reading = TextReading::read(text_, dialect);

  bool otherScript = false, mixed = false, tooLong = false, strayMarks = false, unpointed = false;
  for (const TextReading::Word& engineWord : reading.words) {
    if (engineWord.end <= engineWord.begin) continue;
    Word word;
    word.text = text_.substr(engineWord.begin, engineWord.end - engineWord.begin);
    // The break is the first token of the word that follows it. The first word kept is never a
    // paragraph start, even after leading line breaks.
    word.paragraphStart = !words_.empty() && !engineWord.tokens.empty() && engineWord.tokens[0].written == "\n";
    word.direction = directionOf(word.text);
    // The length is in characters, not bytes, and the cut below steps by whole characters. Such a
    // word is stored without syllables or notes, and the `continue` also keeps it from raising the
    // other flags.
    if (utf8Length(word.text) > MaxWordLength) {
      std::size_t at = 0;
      for (std::size_t n = 0; n < MaxWordLength && at < word.text.size(); ++n) at = utf8::next(word.text, at);
      word.text = word.text.substr(0, at) + "\u2026";
      word.unread = Unread::TooLong;
      tooLong = true;
      words_.push_back(std::move(word));
      continue;
    }
    if (!engineWord.tokens.empty() && engineWord.tokens[0].written == " ") word.separatorFile = engineWord.tokens[0].file;
    bool hebrew = false, vowel = false;
    int letters = 0;
    for (const TextReading::Token& t : engineWord.tokens) {
      if (isStrayMark(t.written)) strayMarks = true;
      if (!TextReading::isHebrewToken(t.written)) continue;
      hebrew = true;
      // Counted before the check for a sound file, so letters without one still matter for the
      // notice on unpointed words.
      ++letters;
      vowel = vowel || HavaraSounds::hasVowel(t.written);
      if (t.file.empty()) continue;
      Syllable s;
      // The token's range is held inside the word before the word's start is subtracted; otherwise
      // an earlier start would wrap round as an unsigned number. A token at 12 to 16 in a word at
      // 10 becomes 2 to 6.
      s.begin = std::clamp(t.begin, engineWord.begin, engineWord.end) - engineWord.begin;
      s.end = std::clamp(t.end, engineWord.begin, engineWord.end) - engineWord.begin;
      s.file = t.file;
      s.mark = markOf(t, dialect);
      if (s.mark != Mark::None) {
        const std::size_t at =
            findPoint(std::string_view(word.text).substr(s.begin, s.end - s.begin), s.mark, s.markSize);
        // The point was searched for within the syllable, so the syllable's start is added to get
        // an offset in the word.
        s.markAt = s.begin + at;
      }
      word.syllables.push_back(std::move(s));
    }
    const bool foreign = hasLeftToRightLetter(word.text);
    // A word with neither Hebrew nor foreign letters, such as bare punctuation, takes neither
    // branch and raises no notice here.
    if (!hebrew && foreign) {
      word.unread = Unread::OtherScript;
      word.syllables.clear();
      otherScript = true;
    } else if (foreign) {
      mixed = true;
    }
    // A single letter without a vowel does not raise the notice; it takes at least two.
    if (hebrew && !vowel && letters > 1) unpointed = true;
    // The notes get the whole prepared text, because the engine word's offsets point into it.
    for (const ReadingNotes::Note& note : ReadingNotes::forWord(engineWord, text_))
      word.notes.push_back(ReadingNotes::sentence(note));
    words_.push_back(std::move(word));
  }

  if (otherScript) lines.push_back("Words in grey are not in Hebrew letters: they are shown, not read.");
  if (mixed) lines.push_back("Letters that are not Hebrew are shown, not read.");
  if (tooLong) lines.push_back("A word longer than 120 characters is shown cut short and not read.");
  if (strayMarks) lines.push_back("A vowel point or dagesh with no letter before it is not read.");
  if (unpointed) lines.push_back("Words without vowel points are read as their bare letters.");
  if (cut) lines.push_back("The text was cut after its last whole word within 32 KB: a page takes no more.");
  if (prepared.illFormed) lines.push_back("Bytes that were not text show as \uFFFD.");
  if (prepared.signsDropped > 0)
    lines.push_back("Cantillation marks and other signs the reading does not use were left out.");
  if (prepared.maqafs > 0) lines.push_back("Each maqaf was read as a space.");
  if (prepared.lettersMoved > 0)
    lines.push_back("The marks of " + std::to_string(prepared.lettersMoved) +
                    (prepared.lettersMoved == 1 ? " letter were" : " letters were") +
                    " put into the order the app reads: dagesh, dot, vowel.");
  notices_.lines = std::move(lines);
}

std::size_t PageText::readableCount() const {
  return static_cast<std::size_t>(std::count_if(words_.begin(), words_.end(), [](const Word& w) { return w.readable(); }));
}

}  // namespace lumeno
