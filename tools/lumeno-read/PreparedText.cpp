#include "PreparedText.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "speech/MarkOrder.h"
#include "platform/Utf8.h"

namespace lumeno::tools {

namespace {

bool isLetter(char16_t unit) { return unit >= 0x05D0 && unit <= 0x05EA; }
// Marks of other scripts that some texts set between a letter's own marks
// (the combining grapheme joiner among them): they keep a letter's marks
// together without being letters or Hebrew marks themselves.
bool isOtherMark(char16_t unit) { return unit >= 0x0300 && unit <= 0x036F; }

std::string hex(char16_t unit) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string out = "U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += Digits[(unit >> shift) & 15];
  return out;
}

// The first Hebrew mark of `word` that no letter stands before (a letter's
// marks follow it, one after another), or 0.
char16_t markWithoutLetter(std::string_view word) {
  bool onLetter = false;
  for (char16_t unit : utf8ToUtf16(word)) {
    if (isLetter(unit)) {
      onLetter = true;
    } else if (lumeno::MarkOrder::isMark(unit)) {
      if (!onLetter) return unit;
    } else if (!isOtherMark(unit)) {
      onLetter = false;
    }
  }
  return 0;
}

}  // namespace

PreparedText::PreparedText(Source source) : source_(source), spool_(nullptr, std::fclose) {
  words_.onWord = [this](std::string_view bytes) { word(bytes); };
  words_.onSeparator = [this](char c) { separator(c); };
  words_.onSkipped = [this](const TextWords::SkippedWord& skipped) {
    if (onSkipped) onSkipped(skipped);
  };
}

void PreparedText::fail(int status, std::string problem) {
  if (status_ != 0) return;
  status_ = status;
  problem_ = std::move(problem);
}

void PreparedText::put(std::string_view bytes) {
  if (status_ == 0 && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), spool_.get()) != bytes.size())
    fail(1, std::string("cannot write its temporary file: ") + std::strerror(errno));
}

bool PreparedText::prepare(const Reader& read) {
  spool_.reset(std::tmpfile());
  if (!spool_) {
    fail(1, std::string("cannot make a temporary file: ") + std::strerror(errno));
    return false;
  }
  std::string piece, error;
  while (status_ == 0) {
    if (!read(piece, error)) {
      fail(1, "cannot read standard input: " + error);
      break;
    }
    if (piece.empty()) break;
    words_.feed(piece);
  }
  if (status_ != 0) return false;
  words_.finish();
  if (pendingReturn_) put("\r");
  // A final line feed held back is dropped: a file's last line ends the text.
  if (status_ == 0 && std::fflush(spool_.get()) != 0)
    fail(1, std::string("cannot write its temporary file: ") + std::strerror(errno));
  return status_ == 0;
}

void PreparedText::word(std::string_view bytes) {
  if (status_ != 0) return;
  if (pendingLineFeed_) put("\n");
  pendingLineFeed_ = false;
  // A carriage return before a line feed (a Windows line end) goes; the
  // separator that follows tells.
  pendingReturn_ = bytes.back() == '\r';
  if (pendingReturn_) bytes.remove_suffix(1);
  const auto where = [&] {
    return source_ == Source::StandardInput ? "line " + std::to_string(line_) + ", word " + std::to_string(word_)
                                            : "word " + std::to_string(word_);
  };
  const std::string input = source_ == Source::StandardInput ? "standard input" : "the text";
  if (!isValidUtf8(bytes)) return fail(2, input + " is not valid UTF-8 (" + where() + ")");
  if (bytes.find('\0') != std::string_view::npos) return fail(2, input + " holds a NUL byte (" + where() + ")");
  if (source_ != Source::BlockNames) {
    if (const char16_t mark = markWithoutLetter(bytes))
      return fail(2, where() + ": the mark " + hex(mark) + " has no letter before it (a mark follows its letter)");
  }
  const lumeno::MarkOrder::Result ordered = lumeno::MarkOrder::toAppOrder(bytes);
  lettersMoved_ += ordered.lettersMoved;
  put(ordered.text);
}

void PreparedText::separator(char c) {
  if (status_ != 0) return;
  if (pendingReturn_ && c != '\n') put("\r");
  pendingReturn_ = false;
  if (pendingLineFeed_) put("\n");
  pendingLineFeed_ = c == '\n';
  if (c != '\n') put(std::string_view(&c, 1));
  if (c == '\n') ++line_;
  ++word_;
}

bool PreparedText::replay(const std::function<bool(std::string_view)>& piece) {
  if (!spool_ || status_ != 0) return false;
  std::rewind(spool_.get());
  std::vector<char> block(64 * 1024);
  for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), spool_.get())) > 0;)
    if (!piece(std::string_view(block.data(), n))) return true;
  if (std::ferror(spool_.get())) {
    fail(1, std::string("cannot read its temporary file back: ") + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace lumeno::tools
