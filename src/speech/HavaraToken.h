#pragma once
// A pronunciation token: a letter name, optionally "-" and a vowel name
// ("Bet-Kamaz", "Chaf_Sofit"); or "Shuruk", "-Shuruk", a separator (" ", "\n"),
// the empty token that follows a separator, or one passed-through character.
// Tokens are UTF-8; all names are ASCII.

#include <string>
#include <vector>

namespace lumeno {

using HavaraToken = std::string;
using HavaraTokens = std::vector<HavaraToken>;

}  // namespace lumeno
