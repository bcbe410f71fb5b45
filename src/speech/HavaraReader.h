#pragma once
// Pointed Hebrew text to pronunciation tokens. Pure and stateless: it needs no
// sound and no settings, so the app, the command-line reader and the asset
// generators all read text with this very code.
//
// The rules walk 16-bit text units by code point. Each letter's marks are
// expected in the order letter, dagesh, shin or sin dot, vowel point; text is
// never normalised, and marks in another order read differently (a point
// before a dagesh makes the dagesh a token of its own).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "speech/HavaraToken.h"

namespace lumeno {

class HavaraReader {
 public:
  // Letter names by code point minus U+05D0, as read without a dagesh.
  static const std::array<const char*, 27> phn;

  // The words that are corrected before reading, and what replaces each (same
  // index). Applied in index order.
  static const std::array<std::u16string_view, 8> exception;
  static const std::array<std::u16string_view, 8> correction;

  // True for the Hebrew letters U+05D0..U+05EA, final forms included.
  static bool isHebrew(int codePoint);
  // True for the vowel points U+05B0..U+05B8 and U+05BB (not holam, not dagesh).
  static bool isNikud(int codePoint);

  // Every occurrence of `search` in `text`, found left to right without
  // overlapping, replaced by `replacement`. An empty `search` changes nothing.
  static std::u16string searchAndReplace(std::u16string_view text, std::u16string_view search,
                                         std::u16string_view replacement);

  // The exception table applied in order, then every yod that stands between a
  // segol and a Hebrew letter deleted (scanning on past the deleted place).
  static std::u16string correctExceptions(std::u16string_view text);
  // The same on UTF-8; ill-formed bytes come back as U+FFFD.
  static std::string correctExceptions(std::string_view text);

  // The tokens of `text` (corrected first) in text order: one per letter with
  // the vowel read with it, one per passed-through character, and for every
  // separator the separator itself followed by the token of its step
  // (normally empty). `shvanaOnDagesh` reads a sheva on a letter followed
  // directly by a dagesh as "Shvana"; `tafWithDagesh` names a tav with a dagesh
  // "Taf" instead of "Saf". A holam for vav (U+05BA) reads as the holam on its
  // letter ("Vav-Cholam_Chaser"), a qamats qatan (U+05C7) as "-Kamaz_Katan",
  // the qamats read o. A character outside every rule is passed through as
  // its own UTF-8 token (a surrogate pair as one character, a lone surrogate as
  // U+FFFD).
  static HavaraTokens txt2havara(std::u16string_view text, bool shvanaOnDagesh = false,
                                 bool tafWithDagesh = false);
  // The same on UTF-8 text, converted once; each ill-formed part of the bytes
  // reads as one U+FFFD, which passes through as a token of its own.
  static HavaraTokens txt2havara(std::string_view text, bool shvanaOnDagesh = false,
                                 bool tafWithDagesh = false);

  // Where a token was read from: the units [begin, end) of the text as given
  // (before the corrections). A corrected word's tokens each span the whole
  // word as written; a unit that a correction deleted belongs to the token
  // of the unit before it. A separator spans itself, and the token of its
  // step (normally empty) what it took after it.
  struct Span {
    std::size_t begin = 0, end = 0;
    bool operator==(const Span&) const = default;
  };
  // txt2havara that also gives each token's span (spans[i] for tokens[i]);
  // the tokens are exactly those of txt2havara.
  static HavaraTokens txt2havara(std::u16string_view text, bool shvanaOnDagesh, bool tafWithDagesh,
                                 std::vector<Span>& spans);
};

}  // namespace lumeno
