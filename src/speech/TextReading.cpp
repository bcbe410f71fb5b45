#include "speech/TextReading.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "speech/HavaraReader.h"
#include "speech/MarkOrder.h"

namespace lumeno {

namespace {

constexpr char16_t Maqaf = 0x05BE;

// Taken out for reading: the marks the reading rules do not read, which would
// otherwise stand as tokens of their own inside a word (cantillation U+0591
// to U+05AF, meteg, rafe, the upper and lower dots), sof pasuq and paseq.
bool isUnreadSign(char16_t u) {
  return (u >= 0x0591 && u <= 0x05AF) || u == 0x05BD || u == 0x05BF || u == 0x05C4 || u == 0x05C5 ||
         u == 0x05C3 || u == 0x05C0;
}

// Invisible format characters (zero-width spaces and joiners, direction
// marks and embeddings, the byte order mark) and control characters other
// than the line feed.
bool isInvisible(char16_t u) {
  return (u < 0x20 && u != '\n' && u != '\t') || u == 0x7F || (u >= 0x80 && u < 0xA0) ||
         (u >= 0x200B && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x2069) ||
         u == 0xFEFF || u == 0x061C || u == 0x00AD;
}

bool isSpace(char16_t u) {
  return u == ' ' || u == '\t' || u == 0x00A0 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F ||
         u == 0x3000 || u == 0x1680;
}

bool isLineBreak(char16_t u) { return u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029 || u == 0x85; }

// Line ends made "\n", spaces made " ", runs of them one separator (a line
// feed where the run holds one), none at the start or the end.
std::u16string cleaned(std::u16string_view in, TextReading::Prepared& report) {
  std::u16string out;
  out.reserve(in.size());
  bool pendingSpace = false, pendingBreak = false;
  for (std::size_t i = 0; i < in.size(); ++i) {
    char16_t u = in[i];
    if (u == Maqaf) {
      ++report.maqafs;
      u = ' ';
    }
    if (isLineBreak(u)) {
      pendingBreak = true;
      continue;
    }
    if (isSpace(u)) {
      pendingSpace = true;
      continue;
    }
    if (isUnreadSign(u) || isInvisible(u)) {
      ++report.signsDropped;
      continue;
    }
    if (!out.empty() && (pendingBreak || pendingSpace)) out.push_back(pendingBreak ? u'\n' : u' ');
    pendingBreak = pendingSpace = false;
    out.push_back(u);
  }
  return out;
}

}  // namespace

TextReading::Prepared TextReading::prepare(std::string_view raw, Cleaning cleaning) {
  Prepared p;
  p.illFormed = !isValidUtf8(raw);
  std::u16string units = utf8ToUtf16(raw);
  if (cleaning == Cleaning::ForReading) units = cleaned(units, p);
  p.lettersMoved = MarkOrder::toAppOrder(units);
  p.text = utf16ToUtf8(units);
  return p;
}

bool TextReading::isHebrewToken(std::string_view token) {
  // A vowel on its own ("-Shuruk") or a letter's name; a passed-through
  // character keeps its own text, also with a vowel after it ("a-Kamaz").
  const std::string letter = HavaraSounds::TurnUpperCase(HavaraSounds::letterPart(token));
  if (letter.empty()) return !HavaraSounds::vowelPart(token).empty();
  if (letter == "Bet" || letter == "Kaf" || letter == "Pei" || letter == "Taf" || letter == "Sin" ||
      letter == "Shuruk")
    return true;
  for (const char* name : HavaraReader::phn)
    if (letter == name) return true;
  return false;
}

SoundEntry TextReading::Word::files() const {
  SoundEntry out;
  for (const Token& t : tokens)
    if (!t.file.empty()) out.push_back(t.file);
  return out;
}

TextReading::Reading TextReading::read(std::string_view text, std::string_view dialect) {
  if (!isValidUtf8(text)) return read(utf8::sanitize(text), dialect);
  Reading reading;
  const std::u16string units = utf8ToUtf16(text);
  std::vector<HavaraReader::Span> spans;
  reading.tokens = HavaraReader::txt2havara(units, false, HavaraSounds::tellsTavByDagesh(dialect), spans);

  // Byte offsets of the text by unit: what the spans are given in.
  std::vector<std::size_t> byteAt(units.size() + 1, 0);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    byteAt[i] = bytes;
    const char16_t u = units[i];
    const bool pairStart = u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                           units[i + 1] <= 0xDFFF;
    if (pairStart) {
      byteAt[++i] = bytes;  // the pair's second half starts nowhere of its own
      bytes += 4;
    } else {
      bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
  }
  byteAt[units.size()] = bytes;

  std::vector<std::vector<std::size_t>> indexes;
  std::vector<HavaraTokens> words = HavaraSounds::words(reading.tokens, &indexes);
  reading.words.resize(words.size());
  for (std::size_t w = 0; w < words.size(); ++w) {
    Word& word = reading.words[w];
    const std::vector<HavaraSounds::TokenReading> read = HavaraSounds::readWord(words[w], dialect, &word.rules);
    word.tokens.resize(read.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
      Token& t = word.tokens[k];
      const HavaraReader::Span span = spans[indexes[w][k]];
      t.written = words[w][k];
      t.read = read[k].token;
      t.file = read[k].file;
      t.cause = read[k].cause;
      t.begin = byteAt[span.begin];
      t.end = byteAt[span.end];
    }
    // The word runs from after its separator to the end of its last token;
    // an empty word stands where its separator ends.
    const bool separated = !words[w].empty() && (words[w][0] == " " || words[w][0] == "\n");
    const std::size_t first = separated ? 1 : 0;
    if (first < word.tokens.size()) {
      word.begin = word.tokens[first].begin;
      word.end = word.tokens[first].end;
      for (std::size_t k = first; k < word.tokens.size(); ++k) {
        word.begin = std::min(word.begin, word.tokens[k].begin);
        word.end = std::max(word.end, word.tokens[k].end);
      }
    } else {
      word.begin = word.end = separated ? word.tokens[0].end : 0;
    }
  }
  return reading;
}

}  // namespace lumeno
