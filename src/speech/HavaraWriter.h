#pragma once
// Pronunciation tokens back to pointed Hebrew text, as the board reading needs
// it: the learner's blocks carry names in their own capitalisation
// ("Chaf_sofit", "shuruk"), so names are matched without regard to case.
// Pure and stateless.

#include <array>
#include <string>
#include <string_view>

#include "speech/HavaraToken.h"

namespace lumeno {

class HavaraWriter {
 public:
  // The letter names and, at the same index, the text each stands for.
  static const std::array<std::string_view, 32> Alef_Bet_Letters;
  static const std::array<std::u16string_view, 32> hebrewAlef_Bet_Letters;
  // The vowel names and, at the same index, the marks each adds to a letter.
  static const std::array<std::string_view, 14> NikudList;
  static const std::array<std::u16string_view, 14> hebrewNikudList;

  // The pointed text of `tokens`: each token split at every "-"; a first part
  // that names a letter adds the letter's text, a first part that names a
  // vowel adds its marks (a vowel block on its own), a second part that names
  // a vowel adds its marks ("Chirik_male" adds hiriq and yod). Other parts,
  // separators and empty tokens add nothing, so the result has no spaces.
  static std::u16string Havara2text16(const HavaraTokens& tokens);
  // The same as UTF-8.
  static std::string Havara2text(const HavaraTokens& tokens);
};

}  // namespace lumeno
