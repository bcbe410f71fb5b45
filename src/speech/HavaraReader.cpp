#include "speech/HavaraReader.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace lumeno {

namespace {

// Code points the rules name.
constexpr int Space = 0x20;
constexpr int LineFeed = 0x0A;
constexpr int FirstSpecial = 0x058E;  // everything below passes through
constexpr int Sheva = 0x05B0;
constexpr int HatafSegol = 0x05B1;
constexpr int HatafPatah = 0x05B2;
constexpr int HatafQamats = 0x05B3;
constexpr int Hiriq = 0x05B4;
constexpr int Tsere = 0x05B5;
constexpr int Segol = 0x05B6;
constexpr int Patah = 0x05B7;
constexpr int Qamats = 0x05B8;
constexpr int Holam = 0x05B9;
// The holam written on a vav that is a consonant (mitsvot): o after the vav.
constexpr int HolamHaserForVav = 0x05BA;
constexpr int Qubuts = 0x05BB;
constexpr int Dagesh = 0x05BC;
constexpr int SinDot = 0x05C2;
// A qamats read o, as in chochma, where the plain qamats would leave it open.
constexpr int QamatsQatan = 0x05C7;
constexpr int Alef = 0x05D0;
constexpr int Bet = 0x05D1;
constexpr int Vav = 0x05D5;
constexpr int Yod = 0x05D9;
constexpr int FinalKaf = 0x05DA;
constexpr int Kaf = 0x05DB;
constexpr int Pe = 0x05E4;
constexpr int Shin = 0x05E9;
constexpr int Tav = 0x05EA;

// Reads the text by position; every position past the end reads as -1, which
// no rule names, so look-ahead tests near the end simply fail.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : text_(text) {}
  int at(std::size_t i) const { return i < text_.size() ? text_[i] : -1; }
  bool pair(std::size_t i, int a, int b) const { return at(i) == a && at(i + 1) == b; }
  // Vav with holam or vav with dagesh at i: a following holam male or shuruk.
  bool vavVowel(std::size_t i) const { return pair(i, Vav, Holam) || pair(i, Vav, Dagesh); }

 private:
  std::u16string_view text_;
};

// The character at p as a token of its own. A surrogate pair stays one
// character; returns how many units it took.
std::size_t passThrough(std::u16string_view text, std::size_t p, HavaraToken& token) {
  const char16_t u = text[p];
  if (u >= 0xD800 && u <= 0xDBFF && p + 1 < text.size() && text[p + 1] >= 0xDC00 &&
      text[p + 1] <= 0xDFFF) {
    token = utf16ToUtf8(text.substr(p, 2));
    return 2;
  }
  token.clear();
  appendUtf8(token, u);
  return 1;
}

// The vowel rules that follow a unit (its name already in `token`, the unit
// ending before q). Appends the vowel part and returns the position after it.
std::size_t attachVowel(const Cursor& t, std::size_t q, HavaraToken& token, bool writtenWithDagesh,
                        bool shvanaOnDagesh) {
  if (token == "Vav" && t.at(q + 1) == Holam) {
    token += "-Cholam_Chaser";
    return q + 2;
  }
  if (t.pair(q, Vav, Holam)) {
    token += "-Cholam_Male";
    return q + 2;
  }
  if (t.pair(q, Vav, Dagesh)) {
    token += "-Shuruk";
    return q + 2;
  }
  switch (t.at(q)) {
    case Holam:
    case HolamHaserForVav: token += "-Cholam_Chaser"; return q + 1;
    case Qamats: token += "-Kamaz"; return q + 1;
    case QamatsQatan: token += "-Kamaz_Katan"; return q + 1;
    case Segol: token += "-Segol"; return q + 1;
    case Patah: token += "-Patach"; return q + 1;
    case Hiriq:
      // Hiriq male: the yod (with or without a dagesh) carries no vowel of its
      // own and is not itself followed by holam male or shuruk.
      if (t.pair(q + 1, Yod, Dagesh) && !HavaraReader::isNikud(t.at(q + 3)) && !t.vavVowel(q + 3)) {
        token += "-Chirik_Male";
        return q + 3;
      }
      if (t.at(q + 1) == Yod && !HavaraReader::isNikud(t.at(q + 2)) && t.at(q + 2) != Dagesh &&
          !t.vavVowel(q + 2)) {
        token += "-Chirik_Male";
        return q + 2;
      }
      token += "-Chirik_Chaser";
      return q + 1;
    case Sheva:
      token += writtenWithDagesh && shvanaOnDagesh ? "-Shvana" : "-Shva";
      return q + 1;
    case HatafPatah: token += "-Chataf_Patach"; return q + 1;
    case Tsere: token += "-Zere"; return q + 1;
    case HatafQamats: token += "-Chataf_Kamaz"; return q + 1;
    case HatafSegol: token += "-Chataf_Segol"; return q + 1;
    case Qubuts: token += "-Kubutz"; return q + 1;
    default: return q;
  }
}

const char* letterWithDagesh(int letter, bool tafWithDagesh) {
  switch (letter) {
    case Pe: return "Pei";
    case Bet: return "Bet";
    case Kaf:
    case FinalKaf: return "Kaf";
    case Tav: return tafWithDagesh ? "Taf" : "Saf";
    case Vav: return "Shuruk";
    default: return HavaraReader::phn[static_cast<std::size_t>(letter - Alef)];
  }
}

}  // namespace

const std::array<const char*, 27> HavaraReader::phn = {
    "Alef", "Vet", "Gimel", "Daled", "Hei", "Vav", "Zain", "Chet", "Tet",
    "Yud", "Chaf_Sofit", "Chaf", "Lamed", "Mem_Sofit", "Mem", "Nun_Sofit", "Nun", "Samech",
    "Ain", "Fei_Sofit", "Fei", "Tzadi_Sofit", "Tzadi", "Kuf", "Reish", "Shin", "Saf"};

// The words as code points, marks in the app's order (letter, dagesh, dot, point).
const std::array<std::u16string_view, 8> HavaraReader::exception = {
    u"\u05D9\u05B4\u05E9\u05BC\u05C2\u05B8\u05E9\u05DB\u05B8\u05E8",
    u"\u05D9\u05B0\u05E8\u05D5\u05BC\u05E9\u05C1\u05B8\u05DC\u05B8\u05DD\u05B4",
    u"\u05D9\u05B0\u05E8\u05D5\u05BC\u05E9\u05C1\u05B8\u05DC\u05B8\u05B4\u05DD",
    u"\u05D9\u05B0\u05E8\u05D5\u05BC\u05E9\u05C1\u05B8\u05DC\u05B7\u05B4\u05DD",
    u"\u05DC\u05B0\u05D9\u05B9\u05D3\u05B0\u05E2\u05B6\u05D9\u05DA\u05B8",
    u"\u05DB\u05BC\u05B0\u05D3\u05B4\u05DE\u05B0\u05D7\u05B7\u05D9\u05B7\u05D9\u05D1\u05B0\u05EA\u05BC\u05B8",
    u"\u05DE\u05B4\u05D3\u05B0\u05D0\u05D5\u05B9\u05E8\u05B7\u05D9\u05B0\u05D9\u05EA\u05B8\u05D0",
    u"\u05DB\u05BC\u05B0\u05D3\u05B4\u05DE\u05B0\u05D7\u05B7\u05D9\u05B7\u05D9\u05D1\u05B0\u05EA\u05BC\u05B4\u05D9",
};

const std::array<std::u16string_view, 8> HavaraReader::correction = {
    u"\u05D9\u05B4\u05E9\u05BC\u05C2\u05B8\u05DB\u05B8\u05E8",
    u"\u05D9\u05B0\u05E8\u05D5\u05BC\u05E9\u05C1\u05B8\u05DC\u05B8\u05D9\u05B4\u05DD",
    u"\u05D9\u05B0\u05E8\u05D5\u05BC\u05E9\u05C1\u05B8\u05DC\u05B8\u05D9\u05B4\u05DD",
    u"\u05D9\u05B0\u05E8\u05D5\u05BC\u05E9\u05C1\u05B8\u05DC\u05B7\u05D9\u05B4\u05DD",
    u"\u05DC\u05B0\u05D9\u05B9\u05D3\u05E2\u05B6\u05D9\u05DA\u05B8",
    u"\u05DB\u05BC\u05B0\u05D3\u05B4\u05DE\u05B0\u05D7\u05B7\u05D9\u05B7\u05D1\u05B0\u05EA\u05BC\u05B8",
    u"\u05DE\u05B4\u05D3\u05B0\u05D0\u05D5\u05B9\u05E8\u05B7\u05D9\u05B0\u05EA\u05B8\u05D0",
    u"\u05DB\u05BC\u05B0\u05D3\u05B4\u05DE\u05B0\u05D7\u05B7\u05D9\u05B7\u05D1\u05B0\u05EA\u05BC\u05B4\u05D9",
};

bool HavaraReader::isHebrew(int codePoint) { return codePoint > 1487 && codePoint < 1515; }

bool HavaraReader::isNikud(int codePoint) {
  return (codePoint >= Sheva && codePoint <= Qamats) || codePoint == Qubuts;
}

std::u16string HavaraReader::searchAndReplace(std::u16string_view text, std::u16string_view search,
                                              std::u16string_view replacement) {
  if (search.empty()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t hit = text.find(search); hit != std::u16string_view::npos;
       hit = text.find(search, from)) {
    out.append(text.substr(from, hit - from));
    out.append(replacement);
    from = hit + search.size();
  }
  out.append(text.substr(from));
  return out;
}

namespace {

// The corrections, keeping for every unit of the result the units of `text`
// it stands for (when `origins` is given). A correction changes a word in its
// middle only: the units that the word and its correction begin and end with
// stand for themselves, the changed middle for the middle it replaced (or,
// where nothing was taken out, for the unit before it); a deleted yod joins
// the unit before it.
std::u16string correct(std::u16string_view text, std::vector<HavaraReader::Span>* origins) {
  std::u16string out(text);
  if (origins) {
    origins->resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) (*origins)[i] = {i, i + 1};
  }
  for (std::size_t i = 0; i < HavaraReader::exception.size(); ++i) {
    const std::u16string_view search = HavaraReader::exception[i];
    if (out.find(search) == std::u16string::npos) continue;
    if (!origins) {
      out = HavaraReader::searchAndReplace(out, search, HavaraReader::correction[i]);
      continue;
    }
    const std::u16string_view replacement = HavaraReader::correction[i];
    std::u16string next;
    std::vector<HavaraReader::Span> nextOrigins;
    std::size_t from = 0;
    for (std::size_t hit = out.find(search); hit != std::u16string::npos; hit = out.find(search, from)) {
      next.append(out, from, hit - from);
      nextOrigins.insert(nextOrigins.end(), origins->begin() + static_cast<std::ptrdiff_t>(from),
                         origins->begin() + static_cast<std::ptrdiff_t>(hit));
      const std::size_t n = search.size(), m = replacement.size();
      std::size_t head = 0, tail = 0;
      while (head < n && head < m && search[head] == replacement[head]) ++head;
      while (tail < n - head && tail < m - head && search[n - 1 - tail] == replacement[m - 1 - tail]) ++tail;
      const auto at = [&](std::size_t k) { return (*origins)[hit + k]; };
      HavaraReader::Span middle = head > 0 ? at(head - 1) : at(0);
      if (n - tail > head) middle = {at(head).begin, at(n - tail - 1).end};
      next.append(replacement);
      for (std::size_t k = 0; k < m; ++k)
        nextOrigins.push_back(k < head ? at(k) : k >= m - tail ? at(n - (m - k)) : middle);
      from = hit + n;
    }
    next.append(out, from);
    nextOrigins.insert(nextOrigins.end(), origins->begin() + static_cast<std::ptrdiff_t>(from), origins->end());
    out = std::move(next);
    *origins = std::move(nextOrigins);
  }
  // A yod between a segol and a letter is not read (as in the plural suffix).
  // After a deletion the scan still moves on, so the letter that slid into the
  // yod's place is not looked at.
  for (std::size_t p = 0; p < out.size(); ++p) {
    if (out[p] == Yod && p > 0 && p + 1 < out.size() && HavaraReader::isHebrew(out[p + 1]) &&
        out[p - 1] == Segol) {
      out.erase(p, 1);
      if (origins) {
        (*origins)[p - 1].end = (*origins)[p].end;
        origins->erase(origins->begin() + static_cast<std::ptrdiff_t>(p));
      }
    }
  }
  return out;
}

}  // namespace

std::u16string HavaraReader::correctExceptions(std::u16string_view text) { return correct(text, nullptr); }

std::string HavaraReader::correctExceptions(std::string_view text) {
  return utf16ToUtf8(correctExceptions(std::u16string_view(utf8ToUtf16(text))));
}

namespace {

// txt2havara on the corrected text; with `spans`, each token's units of the
// corrected text.
HavaraTokens readTokens(std::u16string_view text, bool shvanaOnDagesh, bool tafWithDagesh,
                        std::vector<HavaraReader::Span>* spans) {
  const Cursor t(text);
  HavaraTokens result;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t stepStart = p;
    HavaraToken token;
    bool writtenWithDagesh = false;
    const int c = t.at(p);
    // Step A: the unit at p.
    if (c == Space || c == LineFeed) {
      result.emplace_back(1, static_cast<char>(c));
      if (spans) spans->push_back({p, p + 1});
      p += 1;  // the step goes on with an empty token
    } else if (c < FirstSpecial) {
      appendUtf8(token, static_cast<char32_t>(c));
      p += 1;
    } else if (c == Shin) {
      if (t.at(p + 1) == Dagesh && t.at(p + 2) == SinDot) {
        token = "Sin";
        p += 3;
      } else if (t.at(p + 1) == Dagesh) {
        token = "Shin";  // the third unit is taken as the dot, whatever it is
        p += 3;
      } else if (t.at(p + 1) == SinDot) {
        token = "Sin";
        p += 2;
      } else {
        token = "Shin";  // the unit after the shin is taken as its dot
        p += 2;
      }
      if (t.at(p) == Holam) {
        token += "-Cholam_Chaser";
        p += 1;
      }
    } else if (HavaraReader::isHebrew(c) && t.at(p + 1) == Dagesh) {
      token = letterWithDagesh(c, tafWithDagesh);
      writtenWithDagesh = true;
      p += 2;
    } else if (HavaraReader::isHebrew(c)) {
      token = HavaraReader::phn[static_cast<std::size_t>(c - Alef)];
      p += 1;
    } else if (c == Hiriq) {
      token = "Yud";  // a hiriq that no letter took stands for a yod
      p += 1;
    } else {
      p += passThrough(text, p, token);
    }
    // Step B: the vowel read with the unit.
    p = attachVowel(t, p, token, writtenWithDagesh, shvanaOnDagesh);
    result.push_back(std::move(token));
    if (spans) {
      // A shin takes the unit after it as its dot even at the end of the text.
      const std::size_t begin = c == Space || c == LineFeed ? stepStart + 1 : stepStart;
      spans->push_back({std::min(begin, text.size()), std::min(p, text.size())});
    }
  }
  return result;
}

}  // namespace

HavaraTokens HavaraReader::txt2havara(std::u16string_view source, bool shvanaOnDagesh, bool tafWithDagesh) {
  return readTokens(correctExceptions(source), shvanaOnDagesh, tafWithDagesh, nullptr);
}

HavaraTokens HavaraReader::txt2havara(std::u16string_view source, bool shvanaOnDagesh, bool tafWithDagesh,
                                      std::vector<Span>& spans) {
  std::vector<Span> origins;
  const std::u16string corrected = correct(source, &origins);
  std::vector<Span> correctedSpans;
  HavaraTokens tokens = readTokens(corrected, shvanaOnDagesh, tafWithDagesh, &correctedSpans);
  spans.clear();
  spans.reserve(correctedSpans.size());
  for (const Span& s : correctedSpans) {
    if (s.begin >= s.end) {
      // Empty: it stands where its unit would be in the text as given.
      const std::size_t at = s.begin < origins.size() ? origins[s.begin].begin : source.size();
      spans.push_back({at, at});
      continue;
    }
    Span out{origins[s.begin].begin, origins[s.begin].end};
    for (std::size_t u = s.begin + 1; u < s.end; ++u) {
      out.begin = std::min(out.begin, origins[u].begin);
      out.end = std::max(out.end, origins[u].end);
    }
    spans.push_back(out);
  }
  return tokens;
}

HavaraTokens HavaraReader::txt2havara(std::string_view text, bool shvanaOnDagesh, bool tafWithDagesh) {
  return txt2havara(std::u16string_view(utf8ToUtf16(text)), shvanaOnDagesh, tafWithDagesh);
}

}  // namespace lumeno
