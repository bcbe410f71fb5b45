/*
 * Turns pronunciation tokens into Hebrew by table lookup. Havara2text16 cuts a token at its first
 * dash, seeks the name before it among the letters and the vowels and the name after it among the
 * vowels, and appends the text stored at the same index of the parallel table. The name tables and
 * the text tables therefore have to keep the same order. Havara2text only converts the finished
 * 16-bit result.
 */
#include "speech/HavaraWriter.h"

#include "platform/Utf8.h"

namespace lumeno {

namespace {

// Has to follow "Chirik_male" if the vowel tables are reordered, since Havara2text16 picks its
// special case by this index.
constexpr std::size_t ChirikMale = 4;  // index in NikudList

// Folds ASCII A to Z only, so the result does not depend on the locale and other bytes must match
// exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

template <std::size_t N>
int find(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (equalsIgnoringCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace

const std::array<std::string_view, 32> HavaraWriter::Alef_Bet_Letters = {
    "Alef", "Bet",     "Vet",   "Gimel",     "Daled",  "Hei",       "Vav",   "Zain",
    "Chet", "Tet",     "Yud",   "Kaf",       "Chaf",   "Chaf_sofit", "Lamed", "Mem",
    "Mem_sofit", "Nun", "Nun_sofit", "Samech", "Ain",  "Pei",       "Fei",   "Fei_sofit",
    "Tzadi", "Tzadi_sofit", "Kuf", "Reish",  "Shin",   "Sin",       "Taf",   "Saf"};

// Some entries are two units, a base letter and a combining mark: "Bet" and "Vet" share U+05D1 and
// differ only in the dagesh U+05BC.
const std::array<std::u16string_view, 32> HavaraWriter::hebrewAlef_Bet_Letters = {
    u"\u05D0", u"\u05D1\u05BC", u"\u05D1", u"\u05D2", u"\u05D3", u"\u05D4", u"\u05D5", u"\u05D6",
    u"\u05D7", u"\u05D8", u"\u05D9", u"\u05DB\u05BC", u"\u05DB", u"\u05DA", u"\u05DC", u"\u05DE",
    u"\u05DD", u"\u05E0", u"\u05DF", u"\u05E1", u"\u05E2", u"\u05E4\u05BC", u"\u05E4", u"\u05E3",
    u"\u05E6", u"\u05E5", u"\u05E7", u"\u05E8", u"\u05E9\u05C1", u"\u05E9\u05C2", u"\u05EA\u05BC",
    u"\u05EA"};

const std::array<std::string_view, 14> HavaraWriter::NikudList = {
    "Chataf_kamaz", "Chataf_patach", "Chataf_segol", "Chirik_Chaser", "Chirik_male",
    "Cholam_chaser", "Cholam_male",  "shuruk",       "Kubutz",        "Shva",
    "Segol",        "Zere",          "Kamaz",        "Patach"};

// Each vowel's marks as they follow a letter. Hiriq male as a block of its own
// is only the yod; as a letter's vowel the hiriq is added before it.
const std::array<std::u16string_view, 14> HavaraWriter::hebrewNikudList = {
    u"\u05B3", u"\u05B2", u"\u05B1", u"\u05B4", u"\u05D9", u"\u05B9", u"\u05D5\u05B9",
    u"\u05D5\u05BC", u"\u05BB", u"\u05B0", u"\u05B6", u"\u05B5", u"\u05B8", u"\u05B7"};

// For example "Bet-Chirik_male" gives U+05D1 U+05BC for the letter, then U+05B4 and U+05D9 for the
// vowel.
std::u16string HavaraWriter::Havara2text16(const HavaraTokens& tokens) {
  std::u16string out;
  for (const HavaraToken& token : tokens) {
    const std::string_view whole = token;
    const std::size_t dash = whole.find('-');
    // Without a dash the count is npos, which takes the whole token.
    const std::string_view first = whole.substr(0, dash);
    std::string_view second;
    bool hasSecond = false;
    if (dash != std::string_view::npos) {
      const std::string_view rest = whole.substr(dash + 1);
      second = rest.substr(0, rest.find('-'));  // parts after the second are ignored
      hasSecond = true;
    }
    // No name stands in both tables, so at most one of these two lookups appends.
    if (const int letter = find(Alef_Bet_Letters, first); letter >= 0)
      out.append(hebrewAlef_Bet_Letters[static_cast<std::size_t>(letter)]);
    if (const int vowel = find(NikudList, first); vowel >= 0)
      out.append(hebrewNikudList[static_cast<std::size_t>(vowel)]);
    if (hasSecond) {
      if (const int vowel = find(NikudList, second); vowel >= 0) {
        if (static_cast<std::size_t>(vowel) == ChirikMale) out.push_back(u'\u05B4');
        out.append(hebrewNikudList[static_cast<std::size_t>(vowel)]);
      }
    }
  }
  return out;
}

std::string HavaraWriter::Havara2text(const HavaraTokens& tokens) {
  return utf16ToUtf8(Havara2text16(tokens));
}

}  // namespace lumeno
