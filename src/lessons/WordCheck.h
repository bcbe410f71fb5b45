#pragma once
// WordCheck: whether a row built on the board spells the word asked for, and
// where it first goes wrong.
//
// A row is right when it holds the word's letters in the word's order and
// reads as the word: either its tokens are the word's own, or its tokens,
// written out as pointed text and read again by the speech engine, are. Names
// are compared without case, and every tav as "taf": the palette has one tav
// block, which stands for both of the engine's tav tokens.
//
// Reading the row's text again makes the spellings that the palette allows
// for one word alike: a letter with Chirik_Chaser under it and a Yud after it
// reads as the letter with Chirik_male (and so does the letter with
// Chirik_Chaser before a Chirik_male block), and a Vav with Cholam_chaser
// after a letter reads as that letter's Cholam_male, as the word's picture
// shows them. A different letter stays wrong however alike it sounds (Tet
// for Taf, Sin for Samech, Vet for Bet), and so does a different vowel mark
// (Zere for Segol), a missing silent letter or a missing final form.

#include <cstddef>
#include <string>
#include <string_view>

#include "speech/HavaraToken.h"
#include "speech/SoundsManager.h"

namespace lumeno {

class WordCheck {
 public:
  // `reader` reads text as the app's dialect of the moment; it must outlive
  // the check. `word` is the pointed word asked for.
  WordCheck(const SoundsManager& reader, std::string_view word);

  struct Verdict {
    bool right = false;
    // When wrong: the index of the row's first token that does not read as
    // the word (the row's last token when the row is right as far as it goes
    // but short), and what of it differs.
    std::size_t token = 0;
    enum class Differs { Letter, Mark, Missing } differs = Differs::Letter;
  };
  // Compares a row's tokens (as the board reads them) with the word.
  Verdict check(const HavaraTokens& row) const;

  // The word's reading as compared ("alef-segol.taf").
  std::string reading() const { return joined(word_); }

 private:
  // Lower case, "saf" read as "taf".
  static HavaraTokens compared(const HavaraTokens& tokens);
  static std::string joined(const HavaraTokens& tokens);
  // The row's tokens written out as text and read again, compared as above.
  HavaraTokens readAgain(const HavaraTokens& row) const;

  const SoundsManager& reader_;
  HavaraTokens word_;
};

}  // namespace lumeno
