#pragma once
// The vocabulary the lessons are built from: the letter and vowel-mark names,
// the three word lists and their merged list, the psalm tables of lesson 9 and
// the catalogue of texture names. It is read from the lesson content file that
// is built into the app, the same file the asset generators read.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/PsalmTable.h"

namespace lumeno {

// The blocks of lessons 5 to 8: letter names, one placeholder (nullopt), then
// vowel-mark names.
using BlockList = std::vector<std::optional<std::string>>;

class LessonContent {
 public:
  // The content built into the app. Never fails for the shipped file; see
  // fromJson for what a broken file gives.
  static LessonContent builtIn();

  // Reads content from the text of a lesson content file. A table that is
  // missing or not of the expected shape stays empty and the debug log names
  // it; a psalm cell that names no merged entry is logged and left empty.
  static LessonContent fromJson(std::string_view text);

  // The combined block list, a new list on every call (each lesson that gets
  // one may change its own): the letter names at 0 .. 30, the placeholder at
  // PlaceholderSlot (never a name, never made into a block), the vowel-mark
  // names at 32 .. 45.
  BlockList combinedBlockList() const;
  static constexpr int PlaceholderSlot = 31;

  // Letter names in alphabet order (31; positions are binding).
  std::vector<std::string> Alef_Bet_Letters;
  // Vowel-mark names (14; positions are binding).
  std::vector<std::string> NikudList;
  // Word lists, entries "gloss.word": two letters (12), three letters (19,
  // one word twice, at 4 and 18), four letters and more (64).
  std::vector<std::string> sound2Letter;
  std::vector<std::string> sound3Letter;
  std::vector<std::string> sound45Letter;
  // The three word lists one after another (95). Lesson 9 and the word
  // pictures refer to words by their position here.
  std::vector<std::string> MergedArrays;
  // How a gloss is shown (and said) to the learner where its stored form
  // would not tell a beginner what the word does ("object_marker": "points to
  // the object").
  std::map<std::string, std::string, std::less<>> glossText;
  // The gloss as the learner reads it, wherever one is shown: its glossText,
  // or else the gloss with every "_" a space (shownName: "our_captivity" is
  // "our captivity"). The stored gloss stays the key of the word's files.
  std::string shownGloss(std::string_view gloss) const;
  // Lesson 9's psalms (8 columns, 56 cells; 9 columns, 62 cells).
  PsalmTable psalm126;
  PsalmTable psalm23;
  // Every texture built into the app, by name (105): block letters (the 31
  // letter names and "Saf"), the same names with "2" for script letters, the
  // block-style vowel marks, the same with "2", the third forms and the
  // backgrounds.
  std::vector<std::string> textureNames;
};

}  // namespace lumeno
