/*
 * Turns names, glosses and word entries into display text, texture keys and relative paths for
 * sounds and pictures. Everything is string building: no path is checked for existence. Sound
 * paths lower the name's ASCII letters, while texture keys and picture paths keep its case, so
 * file names must match that.
 */
#include "content/AssetPaths.h"

namespace lumeno {
namespace {
std::string styleSuffix(LetterStyle style) { return style == LetterStyle::Script ? "2" : ""; }
}  // namespace

WordEntry splitEntry(std::string_view entry) {
  // Only the first dot splits: "a.b.c" gives "a" and "b.c"; without a dot the second part is
  // empty.
  const auto dot = entry.find('.');
  if (dot == std::string_view::npos) return {std::string(entry), {}};
  return {std::string(entry.substr(0, dot)), std::string(entry.substr(dot + 1))};
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  // Only ASCII is lowered: a locale-aware lowering could touch UTF-8 bytes.
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string shownName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '_') c = ' ';
  }
  return out;
}

std::string shownItemName(std::string_view name) {
  std::string out = lowerCase(shownName(name));
  // Runs after the lowering, so "BIG_DOG" becomes "Big dog"; a first byte outside a-z stays as it
  // is.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

std::string textureKey(std::string_view name, LetterStyle style) {
  return std::string(name) + styleSuffix(style);
}

// The match is exact: any dialect other than "A", even "a" or an empty one, gets the common
// folder.
std::string hebrewSoundFolder(std::string_view dialect) { return dialect == "A" ? "sounds/A/" : "sounds/"; }

std::vector<std::string> nameSoundPaths(std::string_view name, std::string_view dialect) {
  const std::string base = hebrewSoundFolder(dialect) + lowerCase(name);
  // The "2" recording comes first, so the order matters to a caller that tries them in turn.
  return {base + "2.mp3", base + ".mp3"};
}

std::string findSoundPath(std::string_view name, std::string_view dialect) {
  return hebrewSoundFolder(dialect) + "find_" + lowerCase(name) + ".mp3";
}

std::string findPleaseSoundPath(std::string_view name, std::string_view dialect) {
  return hebrewSoundFolder(dialect) + "find_" + lowerCase(name) + "_please.mp3";
}

std::string wordSoundPath(std::string_view gloss, std::string_view dialect) {
  return hebrewSoundFolder(dialect) + lowerCase(gloss) + "2.mp3";
}

// Takes no dialect; in the common folder only the missing "2" keeps this apart from wordSoundPath.
std::string meaningSoundPath(std::string_view gloss) { return "sounds/" + lowerCase(gloss) + ".mp3"; }

std::string wordPicturePath(std::string_view gloss, LetterStyle style) {
  return "maps/" + std::string(gloss) + styleSuffix(style) + ".png";
}

std::vector<std::string> wordPictureLoadList(const std::vector<std::string>& mergedEntries) {
  std::vector<std::string> paths;
  // Two paths per entry, Block then Script: entry i lands at 2i and 2i + 1, and repeated glosses
  // stay repeated.
  paths.reserve(mergedEntries.size() * 2);
  for (const std::string& entry : mergedEntries) {
    const std::string gloss = splitEntry(entry).gloss;
    paths.push_back(wordPicturePath(gloss, LetterStyle::Block));
    paths.push_back(wordPicturePath(gloss, LetterStyle::Script));
  }
  return paths;
}

}  // namespace lumeno
