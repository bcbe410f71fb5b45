// Fuzz target for the text side of the speech engine: any bytes, read as
// UTF-8 text, as 16-bit units and as a list of tokens, through txt2havara,
// correctExceptions, Havara2text and the recordings of every dialect. Built
// with clang's libFuzzer and AddressSanitizer, so any read outside the text is
// a crash; the checks below trap when an output breaks its contract.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Utf8.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraSounds.h"
#include "speech/TextReading.h"
#include "speech/TextReadingStream.h"
#include "speech/HavaraWriter.h"

using namespace lumeno;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

void checkTokens(const HavaraTokens& tokens) {
  for (const auto& t : tokens) require(isValidUtf8(t));
}

void checkQueues(const HavaraTokens& tokens) {
  for (const char* dialect : {"S", "A", "C"}) {
    const SoundQueue queue = HavaraSounds::buildQueue(tokens, dialect);
    require(!queue.empty());
    for (const auto& entry : queue)
      for (const auto& path : entry) require(path.starts_with("sounds/ABSounds2/"));
  }
}

// Text written from tokens is one run of well-formed text without separators,
// and reading it again gives well-formed tokens.
void checkWriting(const HavaraTokens& tokens) {
  const std::string text = HavaraWriter::Havara2text(tokens);
  require(isValidUtf8(text));
  require(text.find(' ') == std::string::npos && text.find('\n') == std::string::npos);
  const HavaraTokens again = HavaraReader::txt2havara(text);
  checkTokens(again);
  checkQueues(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool shvanaOnDagesh = size > 0 && (data[0] & 1);
  const bool tafWithDagesh = size > 0 && (data[0] & 2);

  // The bytes as UTF-8 text.
  const std::string corrected = HavaraReader::correctExceptions(bytes);
  require(isValidUtf8(corrected));
  const HavaraTokens tokens = HavaraReader::txt2havara(bytes, shvanaOnDagesh, tafWithDagesh);
  checkTokens(tokens);
  checkQueues(tokens);
  checkWriting(tokens);

  // The same bytes in pieces (of a size the first byte picks) read as a
  // stream: the tokens of the whole text, since no word here is longer than
  // it may be.
  const char* dialect = tafWithDagesh ? "A" : "S";
  HavaraTokens streamed;
  std::size_t words = 0;
  TextReadingStream stream(dialect, [&](const TextReadingStream::Part& part) {
    streamed.insert(streamed.end(), part.tokens->begin(), part.tokens->end());
    words += part.words->size();
  });
  const std::size_t piece = size > 0 ? 1 + data[0] % 7 : 1;
  for (std::size_t at = 0; at < size; at += piece) stream.feed(bytes.substr(at, piece));
  stream.finish();
  if (size <= TextWords::MaxWordLength) {
    const TextReading::Reading whole = TextReading::read(bytes, dialect);
    require(streamed == whole.tokens);
    require(words == whole.words.size());
  }

  // The bytes as 16-bit units, lone surrogates and all.
  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  checkTokens(HavaraReader::txt2havara(units, shvanaOnDagesh, tafWithDagesh));
  HavaraReader::correctExceptions(std::u16string_view(units));

#ifndef SPEECH_FUZZ_TEXT_ONLY  // coverage.sh measures what text alone reaches
  // The bytes as a row of tokens, split at each NUL (as the board hands over
  // block names, but in any case and with any bytes).
  HavaraTokens row;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      row.emplace_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
  checkWriting(row);
  HavaraSounds::buildQueue(row, "S");
#endif
  return 0;
}
