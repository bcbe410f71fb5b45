#pragma once
// Puts the marks of each Hebrew letter into the order the app reads them in:
// the dagesh, then the shin or sin dot, then the vowel point and any other
// mark (each group keeping its own order). Text pasted from elsewhere is
// usually in Unicode's canonical order, which puts the vowel first; the
// reading rules would then misread it (a qamats before the shin dot is taken
// for the dot). The app's own texts are already in its order and are never
// changed; this is for text from outside (the command-line reader, the
// reading room's own text).

#include <string>
#include <string_view>

namespace lumeno {

class MarkOrder {
 public:
  struct Result {
    std::string text;     // the text with every letter's marks in the app's order
    int lettersMoved = 0;  // how many letters had their marks put in order
  };

  // `text` is UTF-8; ill-formed parts come back as U+FFFD.
  static Result toAppOrder(std::string_view text);
  // The same on 16-bit units, in place; returns how many letters moved.
  static int toAppOrder(std::u16string& units);

  // True for the marks that follow a letter: points, cantillation, dagesh,
  // meteg, rafe, the shin and sin dots, the upper and lower dots and the
  // qamats qatan (U+0591..U+05C7 without the punctuation maqaf, paseq, sof
  // pasuq and nun hafukha).
  static bool isMark(char16_t unit);
};

}  // namespace lumeno
