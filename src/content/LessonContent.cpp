/*
 * Builds the lessons' tables from a JSON text, normally the one compiled into the app. Reading
 * goes on past most problems: each is logged and leaves its own table empty or partly filled, so
 * callers have to cope with empty lists. The order in fromJson matters, because the psalm tables
 * are checked against the merged word list and need it complete. The remaining methods derive what
 * is shown from the finished tables.
 */
#include "content/LessonContent.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "content/AssetPaths.h"
#include "platform/Log.h"
#include "resources/lessons_json.h"

namespace lumeno {
namespace {

using nlohmann::json;

void logProblem(std::string_view what) {
  platform::debugLog("lesson content: " + std::string(what));
}

// The texts of the list `key` of `object`; empty (and logged) when the list
// is missing or holds anything but texts.
std::vector<std::string> readTexts(const json& object, const std::string& key, std::string_view where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) {
    logProblem(std::string(where) + key + " is missing or not a list");
    return {};
  }
  std::vector<std::string> texts;
  texts.reserve(it->size());
  for (const json& item : *it) {
    // One wrong item empties the whole list. Leaving out just that item would move every later
    // text to another position.
    if (!item.is_string()) {
      logProblem(std::string(where) + key + " holds something that is not a text");
      return {};
    }
    texts.push_back(item.get_ref<const std::string&>());
  }
  return texts;
}

// A psalm table; cells must be -1 or a position in the merged list.
PsalmTable readPsalm(const json& doc, const std::string& key, std::size_t mergedSize) {
  PsalmTable table;
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_object()) {
    logProblem(key + " is missing");
    return table;
  }
  const auto columns = it->find("columns");
  const auto slots = it->find("slots");
  // The tests run from left to right, so a value is read only after it is known to exist and to be
  // an integer.
  if (columns == it->end() || !columns->is_number_integer() || columns->get<std::int64_t>() <= 0 ||
      slots == it->end() || !slots->is_array()) {
    logProblem(key + " needs a positive \"columns\" and a list \"slots\"");
    return table;
  }
  table.columns = static_cast<int>(columns->get<std::int64_t>());
  table.slots.reserve(slots->size());
  for (const json& cell : *slots) {
    // A cell beyond the merged list would make lesson 9 show a word picture
    // that does not exist; it is shown as a gap instead.
    if (!cell.is_number_integer() || cell.get<std::int64_t>() < PsalmTable::EmptySlot ||
        cell.get<std::int64_t>() >= static_cast<std::int64_t>(mergedSize)) {
      logProblem(key + " has a cell " + cell.dump() + " that names no word; it is left empty");
      // The gap takes the bad cell's place, so the cells after it keep their row and column. With
      // 3 merged words, the cells 0, 5, 2 become 0, EmptySlot, 2.
      table.slots.push_back(PsalmTable::EmptySlot);
      continue;
    }
    table.slots.push_back(static_cast<int>(cell.get<std::int64_t>()));
  }
  return table;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from, const std::string& suffix = "") {
  for (const std::string& name : from) to.push_back(name + suffix);
}

}  // namespace

LessonContent LessonContent::builtIn() {
  const auto bytes = resources::lessons_json();
  // The size goes along with the pointer, so the data needs no closing zero.
  return fromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

LessonContent LessonContent::fromJson(std::string_view text) {
  LessonContent content;
  // With exceptions off, broken JSON gives a discarded value, which is no object either; the one
  // test below catches both that and a wrong top level.
  const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    logProblem("the file is not a JSON object; no lesson content");
    return content;
  }
  content.Alef_Bet_Letters = readTexts(doc, "letters", "");
  content.NikudList = readTexts(doc, "vowels", "");
  content.sound2Letter = readTexts(doc, "sound2Letter", "");
  content.sound3Letter = readTexts(doc, "sound3Letter", "");
  content.sound45Letter = readTexts(doc, "sound45Letter", "");
  // The order of these three fixes the positions that psalm cells refer to. With lists of 2, 3 and
  // 1 entries, the second list starts at position 2 and the third at 5.
  append(content.MergedArrays, content.sound2Letter);
  append(content.MergedArrays, content.sound3Letter);
  append(content.MergedArrays, content.sound45Letter);
  // Optional: without it every gloss is shown as stored.
  if (const auto texts = doc.find("glossText"); texts != doc.end() && !texts->is_object()) {
    logProblem("glossText is not an object");
  } else if (texts != doc.end()) {
    // Entries are found by gloss and not by position, so a bad one can be skipped alone.
    for (const auto& [gloss, text] : texts->items()) {
      if (text.is_string())
        content.glossText[gloss] = text.get<std::string>();
      else
        logProblem("glossText." + gloss + " is not a text");
    }
  }
  // Needs the merged list filled above: were it still empty, every cell naming a word would turn
  // into a gap.
  content.psalm126 = readPsalm(doc, "psalem126", content.MergedArrays.size());
  content.psalm23 = readPsalm(doc, "psalem23", content.MergedArrays.size());

  const auto textures = doc.find("textures");
  if (textures == doc.end() || !textures->is_object()) {
    logProblem("textures is missing");
    // The word lists and psalms read so far are kept; only the texture names stay empty.
    return content;
  }
  const auto suffix = textures->find("scriptSuffix");
  if (suffix == textures->end() || !suffix->is_string()) {
    logProblem("textures.scriptSuffix is missing");
    return content;
  }
  // A reference into `doc`, which lives until the function returns.
  const std::string& script = suffix->get_ref<const std::string&>();
  const auto letters = readTexts(*textures, "letters", "textures.");
  const auto vowels = readTexts(*textures, "vowels", "textures.");
  // All plain names come first, then the same names with the suffix: with n letters, the script
  // form of letter i stands at i + n. The vowels follow in the same way, while the last two lists
  // get no suffix.
  append(content.textureNames, letters);
  append(content.textureNames, letters, script);
  append(content.textureNames, vowels);
  append(content.textureNames, vowels, script);
  append(content.textureNames, readTexts(*textures, "thirdForms", "textures."));
  append(content.textureNames, readTexts(*textures, "backgrounds", "textures."));
  return content;
}

// A gloss without a text of its own falls back to its name with spaces, so "good_day" would read
// "good day".
std::string LessonContent::shownGloss(std::string_view gloss) const {
  const auto it = glossText.find(gloss);
  return it == glossText.end() ? shownName(gloss) : it->second;
}

BlockList LessonContent::combinedBlockList() const {
  BlockList blocks;
  blocks.reserve(Alef_Bet_Letters.size() + 1 + NikudList.size());
  for (const std::string& name : Alef_Bet_Letters) blocks.emplace_back(name);
  // The empty entry separates letters from vowels and takes up a position. With 3 letters at 0 to
  // 2, the gap is at 3 and the vowels start at 4; the gap is there even when a list is empty.
  blocks.emplace_back(std::nullopt);
  for (const std::string& name : NikudList) blocks.emplace_back(name);
  return blocks;
}

}  // namespace lumeno
