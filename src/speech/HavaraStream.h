#pragma once
// HavaraStream: pointed Hebrew text to pronunciation tokens, for text that
// arrives in pieces (a file read block by block, a long pasted text). The
// tokens are exactly those HavaraReader::txt2havara gives for the whole text
// (less the words TextWords skips as too long), handed on as they are known,
// while the stream keeps no more than one word and the few units the reading
// rules look ahead: any length of text in the memory of one word.
//
// Words are corrected one by one (the corrections never reach past a space
// or a line feed, so this is the whole text's correction), then read with
// HavaraReader::readStep wherever enough of the text has come.

#include <functional>
#include <string>
#include <string_view>

#include "speech/HavaraToken.h"
#include "speech/TextWords.h"

namespace lumeno {

class HavaraStream {
 public:
  // The reading flags are txt2havara's. `onToken` gets every token in order.
  HavaraStream(bool shvanaOnDagesh, bool tafWithDagesh, std::function<void(HavaraToken&& token)> onToken);

  // A word longer than TextWords::MaxWordLength, skipped: its separators
  // still read, so it leaves an empty word in its place.
  std::function<void(const TextWords::SkippedWord& skipped)> onSkipped;

  // The next UTF-8 bytes of the text, cut anywhere; ill-formed bytes read as
  // U+FFFD, as txt2havara reads them.
  void feed(std::string_view bytes);
  // The text has ended: the last tokens go out.
  void finish();

 private:
  void read(bool atEnd);

  bool shvanaOnDagesh_;
  bool tafWithDagesh_;
  std::function<void(HavaraToken&&)> onToken_;
  TextWords words_;
  std::u16string units_;  // corrected text not yet read
  HavaraTokens step_;     // the tokens of one step
};

}  // namespace lumeno
