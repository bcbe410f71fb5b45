#include "lessons/WordCheck.h"

#include <algorithm>

#include "content/AssetPaths.h"

namespace lumeno {

namespace {

std::string_view letterOf(std::string_view token) { return token.substr(0, token.find('-')); }

}  // namespace

WordCheck::WordCheck(const SoundsManager& reader, std::string_view word)
    : reader_(reader), word_(compared(reader.txt2havara(word))) {}

HavaraTokens WordCheck::compared(const HavaraTokens& tokens) {
  HavaraTokens out;
  out.reserve(tokens.size());
  for (const HavaraToken& token : tokens) {
    std::string t = lowerCase(token);
    if (letterOf(t) == "saf") t.replace(0, 3, "taf");
    out.push_back(std::move(t));
  }
  return out;
}

std::string WordCheck::joined(const HavaraTokens& tokens) {
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) out += '.';
    out += tokens[i];
  }
  return out;
}

HavaraTokens WordCheck::readAgain(const HavaraTokens& row) const {
  return compared(reader_.txt2havara(reader_.Havara2text(row)));
}

WordCheck::Verdict WordCheck::check(const HavaraTokens& row) const {
  Verdict verdict;
  const HavaraTokens again = readAgain(row);
  if (compared(row) == word_ || again == word_) {
    verdict.right = true;
    return verdict;
  }
  // Reading the text again may join a token with the next (a letter's
  // hiriq with the Yud after it): the row's token i belongs to the token
  // that the first i + 1 tokens end in when read again.
  std::vector<std::size_t> readInto(row.size(), 0);
  for (std::size_t i = 0; i < row.size(); ++i) {
    const std::size_t n = readAgain(HavaraTokens(row.begin(), row.begin() + static_cast<long>(i) + 1)).size();
    readInto[i] = n > 0 ? n - 1 : 0;
  }
  const std::size_t common = std::min(again.size(), word_.size());
  std::size_t k = 0;
  while (k < common && again[k] == word_[k]) ++k;
  if (row.empty()) return verdict;
  if (k == again.size()) {
    // Right as far as it goes, but short.
    verdict.token = row.size() - 1;
    verdict.differs = Verdict::Differs::Missing;
    return verdict;
  }
  // A wrong letter shows at the first of the row's tokens read into token k,
  // a wrong mark at the last (where the mark of a joined token stands).
  const bool letterDiffers = k >= word_.size() || letterOf(again[k]) != letterOf(word_[k]);
  verdict.differs = letterDiffers ? Verdict::Differs::Letter : Verdict::Differs::Mark;
  const auto first = std::find_if(readInto.begin(), readInto.end(), [&](std::size_t t) { return t >= k; });
  std::size_t at = first == readInto.end() ? row.size() - 1 : static_cast<std::size_t>(first - readInto.begin());
  if (!letterDiffers)
    while (at + 1 < row.size() && readInto[at + 1] == readInto[at]) ++at;
  verdict.token = at;
  return verdict;
}

}  // namespace lumeno
