/*
 * Cuts the two embedded text resources into titled texts made of verses and serves them as one
 * list. parse goes line by line and remembers the last source line, so a text takes the source
 * that stands above its heading. pageText and wordCount work from the finished verses.
 */
#include "content/ReadingLibrary.h"

#include "resources/lesson_psalms_txt.h"
#include "resources/reading_texts_txt.h"

namespace lumeno {

namespace {

std::string_view asText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ReadingLibrary::Text::pageText() const {
  std::string out;
  for (const Verse& v : verses) {
    if (!out.empty()) out += '\n';
    out += v.text;
  }
  return out;
}

// Counts the steps from a space into a word, so double spaces add nothing: "a  b" is 2. inWord
// starts afresh for each verse, so the last word of one and the first of the next stay two.
std::size_t ReadingLibrary::Text::wordCount() const {
  std::size_t n = 0;
  for (const Verse& v : verses) {
    bool inWord = false;
    for (const char c : v.text) {
      const bool space = c == ' ';
      if (!space && !inWord) ++n;
      inWord = !space;
    }
  }
  return n;
}

std::vector<ReadingLibrary::Text> ReadingLibrary::parse(std::string_view file) {
  std::vector<Text> texts;
  std::string source;
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    const std::string_view line = file.substr(0, end);
    file = end == std::string_view::npos ? std::string_view() : file.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.starts_with("@")) {
      source = trimmed(line.substr(1));
    } else if (line.starts_with("==")) {
      texts.push_back({std::string(trimmed(line.substr(2))), source, {}});
    } else if (line.starts_with("psalm ")) {
      texts.push_back({"Psalm " + std::string(trimmed(line.substr(6))), source, {}});
    } else if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos && !texts.empty()) {
      // The part before the first tab is the verse's label, the rest its text. A verse line before
      // any heading has no text to join and is skipped.
      texts.back().verses.push_back({std::string(trimmed(line.substr(0, tab))),
                                     std::string(trimmed(line.substr(tab + 1)))});
    }
  }
  return texts;
}

const std::vector<ReadingLibrary::Text>& ReadingLibrary::builtIn() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Text> texts = [] {
    std::vector<Text> all = parse(asText(resources::lesson_psalms_txt()));
    for (Text& t : parse(asText(resources::reading_texts_txt()))) all.push_back(std::move(t));
    return all;
  }();
  return texts;
}

}  // namespace lumeno
