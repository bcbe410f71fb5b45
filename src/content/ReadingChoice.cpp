/*
 * Reads the kept dialect letter through the storage at the start of a run and writes a new one
 * when the learner switches. offers guards both ways: with any other dialect the file is neither
 * read nor written.
 */
#include "content/ReadingChoice.h"

namespace lumeno {

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view Space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(Space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

}  // namespace

bool ReadingChoice::offers(std::string_view dialect) { return dialect == "S" || dialect == "A"; }

std::string ReadingChoice::other(std::string_view dialect) { return dialect == "S" ? "A" : "S"; }

std::string ReadingChoice::startDialect(std::string_view buildDialect) const {
  if (!offers(buildDialect)) return std::string(buildDialect);
  const auto text = storage_.read(file_);
  if (!text) return std::string(buildDialect);
  const std::string_view kept = trimmed(*text);
  if (offers(kept)) return std::string(kept);
  // An empty file gets here too, since trimmed then gives an empty view. Only keep sets a held
  // file aside.
  storage_.hold(file_, "it holds no reading choice, S or A");
  return std::string(buildDialect);
}

bool ReadingChoice::keep(std::string_view dialect) {
  if (!offers(dialect)) return false;
  return storage_.save(file_, std::string(dialect), platform::Storage::IfHeld::SetAside);
}

}  // namespace lumeno
