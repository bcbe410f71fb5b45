#include "signup/KeptSignup.h"

#include <charconv>
#include <vector>

#include "content/ProgressRecord.h"

namespace lumeno {

namespace {

constexpr std::string_view Magic = "lumeno-signup";
constexpr const char* FieldNames[] = {"name", "email", "message", "country"};

const char* genderName(SignupEntry::Gender gender) {
  switch (gender) {
    case SignupEntry::Gender::Male:
      return "Male";
    case SignupEntry::Gender::Female:
      return "Female";
    case SignupEntry::Gender::None:
      break;
  }
  return "None";
}

std::optional<SignupEntry::Gender> genderFrom(std::string_view name) {
  if (name == "None") return SignupEntry::Gender::None;
  if (name == "Male") return SignupEntry::Gender::Male;
  if (name == "Female") return SignupEntry::Gender::Female;
  return std::nullopt;
}

// Splits the text at line feeds; a final line feed ends the last line and
// starts none.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// The value of the line "<name> <value>", or of "<name>" alone (an empty
// value where `emptyAllowed`); nullopt for any other line.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view name, bool emptyAllowed) {
  if (line == name && emptyAllowed) return std::string_view();
  if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name || line[name.size()] != ' ')
    return std::nullopt;
  return line.substr(name.size() + 1);
}

std::optional<int> count(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || text[0] == '0') return std::nullopt;
  if (value < 1 || value > KeptSignup::MaxCount) return std::nullopt;
  return value;
}

}  // namespace

std::string KeptSignup::format() const {
  const SignupEntry& e = entry;
  std::string out = std::string(Magic) + " " + std::to_string(FormatVersion) + "\n";
  out += "runs " + std::to_string(runs) + "\n";
  out += "tries " + std::to_string(tries) + "\n";
  const std::string* values[] = {&e.name, &e.email, &e.message, &e.country};
  for (std::size_t i = 0; i < std::size(FieldNames); ++i) {
    out += FieldNames[i];
    if (!values[i]->empty()) out += " " + ProgressRecord::escape(*values[i]);
    out += "\n";
  }
  out += std::string("gender ") + genderName(e.gender) + "\n";
  out += std::string("newsletter ") + (e.newsletter ? "1" : "0") + "\n";
  out += "end\n";
  return out;
}

std::optional<KeptSignup> KeptSignup::parse(std::string_view text) {
  const std::vector<std::string_view> l = lines(text);
  if (l.size() != 10) return std::nullopt;
  if (l[0] != std::string(Magic) + " " + std::to_string(FormatVersion) || l[9] != "end") return std::nullopt;
  KeptSignup kept;
  const auto runs = valueOf(l[1], "runs", false);
  const auto tries = valueOf(l[2], "tries", false);
  const auto runCount = runs ? count(*runs) : std::nullopt;
  const auto tryCount = tries ? count(*tries) : std::nullopt;
  if (!runCount || !tryCount || *tryCount < *runCount) return std::nullopt;
  kept.runs = *runCount;
  kept.tries = *tryCount;
  std::string* values[] = {&kept.entry.name, &kept.entry.email, &kept.entry.message, &kept.entry.country};
  for (std::size_t i = 0; i < std::size(FieldNames); ++i) {
    const auto value = valueOf(l[3 + i], FieldNames[i], true);
    if (!value) return std::nullopt;
    if (value->empty()) continue;
    auto unescaped = ProgressRecord::unescape(*value);
    if (!unescaped) return std::nullopt;
    *values[i] = std::move(*unescaped);
  }
  const auto gender = valueOf(l[7], "gender", false);
  const auto genderValue = gender ? genderFrom(*gender) : std::nullopt;
  if (!genderValue) return std::nullopt;
  kept.entry.gender = *genderValue;
  const auto newsletter = valueOf(l[8], "newsletter", false);
  if (!newsletter || (*newsletter != "1" && *newsletter != "0")) return std::nullopt;
  kept.entry.newsletter = *newsletter == "1";
  // The name and the e-mail were required when it was submitted.
  if (kept.entry.name.empty() || kept.entry.email.empty()) return std::nullopt;
  return kept;
}

}  // namespace lumeno
