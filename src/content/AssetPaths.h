#pragma once
// How the names of the content tables turn into texture keys and into the
// paths of the recordings ("sounds/") and word pictures ("maps/") installed
// beside the app. Sound paths use the name in lower case; picture paths keep
// the gloss exactly as written, because the pictures are named that way.

#include <string>
#include <string_view>
#include <vector>

namespace lumeno {

// Block letters ("") or script letters ("2"): the two faces of every letter
// and vowel-mark texture and of every word picture.
enum class LetterStyle { Block, Script };

// A word-list entry split at its first ".": the English gloss before it and
// the pointed word after it. An entry without "." is all gloss, word empty.
struct WordEntry {
  std::string gloss;
  std::string word;
};
WordEntry splitEntry(std::string_view entry);

// ASCII letters lowered; every other byte (UTF-8 included) kept as it is.
std::string lowerCase(std::string_view text);

// The name as the learner reads it: every "_" shown as a space.
std::string shownName(std::string_view name);
// A letter or vowel-mark name as the learner reads it: shownName, with the
// first letter capital and the others small, whatever the table's spelling
// ("Chirik_Chaser" is "Chirik chaser", "shuruk" is "Shuruk"). Glosses keep
// their own capitals (shownName).
std::string shownItemName(std::string_view name);

// The texture key of a block: the name followed by "" or "2".
std::string textureKey(std::string_view name, LetterStyle style);

// Every recording that speaks Hebrew has a take for each reading: the folder
// "sounds/" holds the Sephardi one, which dialect "C" says too, and
// "sounds/A/" the Ashkenazi one under the same name. `dialect` is the reading
// of the moment (Globals.dialect).
std::string hebrewSoundFolder(std::string_view dialect);

// The two recordings of a letter or vowel-mark name, in playing order:
// "sounds/<name lowered>2.mp3", then "sounds/<name lowered>.mp3" (in A,
// "sounds/A/...").
std::vector<std::string> nameSoundPaths(std::string_view name, std::string_view dialect);
// The quiz question for a name: "sounds/find_<name lowered>.mp3".
std::string findSoundPath(std::string_view name, std::string_view dialect);
// The question repeated after a wrong answer: "sounds/find_<name lowered>_please.mp3".
std::string findPleaseSoundPath(std::string_view name, std::string_view dialect);

// The word spoken in Hebrew: "sounds/<gloss lowered>2.mp3" (in A,
// "sounds/A/<gloss lowered>2.mp3").
std::string wordSoundPath(std::string_view gloss, std::string_view dialect);
// The word's English meaning: "sounds/<gloss lowered>.mp3".
std::string meaningSoundPath(std::string_view gloss);
// A breath of silence, played between a recording in English and one in
// Hebrew (or the other way round) so that the two do not run together.
inline constexpr const char* PauseSoundPath = "sounds/pause.mp3";
// The word's picture: "maps/<gloss>.png" (Block) or "maps/<gloss>2.png"
// (Script), the gloss keeping its case.
std::string wordPicturePath(std::string_view gloss, LetterStyle style);

// The word pictures to preload, in load order: for every merged entry k, its
// block-letter picture at 2k and its script-letter picture at 2k + 1. An
// entry listed twice is loaded twice, so the positions stay aligned.
std::vector<std::string> wordPictureLoadList(const std::vector<std::string>& mergedEntries);

}  // namespace lumeno
