#pragma once
// Every recording the app can ask for, with what it holds: the syllables of the
// speech engine's table, the fixed prompts, clicks and music, the files of each
// letter and vowel mark, and of each word its Hebrew, its meaning and the
// syllables the engine queues when it reads the word.

#include <functional>
#include <string>
#include <vector>

namespace lumeno {
class LessonContent;
}

namespace lumeno::test {

enum class RecordingKind {
  Name,       // a letter's or mark's name
  ItemSound,  // a letter's or mark's sound
  Question,   // "Find the letter ..." and its polite repeat
  Word,       // a word in Hebrew
  Meaning,    // a word's English meaning
  Prompt,     // a spoken prompt of the lessons
  Syllable,   // a syllable recording with a vowel
  Consonant,  // a syllable recording of a consonant without a vowel
  Pause,      // the pause between words
  Drums,      // the lead-in before a question
  Click,      // button feedback
  Loop,       // background music, looped
  Once,       // music played through once (or twice in a row)
};

struct Recording {
  std::string path;  // relative to the app's folder, such as "sounds/bet2.mp3"
  RecordingKind kind;
  std::string origin;  // who asks for it, for messages
  // For a word in Hebrew: the syllable files the engine queues when it reads the
  // word, in order (file names only), all entries of its queue one after another.
  std::vector<std::string> reading;
};

// The engine's reading of a pointed word: one list of recording paths per word.
using WordReader = std::function<std::vector<std::vector<std::string>>(const std::string& word)>;
// What the engine plays for a list of tokens: a board row given by block names
// (read back through text, as the board reading does), or tokens handed to
// the sequencer as they are.
enum class TokenSource { BoardRow, Sequencer };
using TokenReader =
    std::function<std::vector<std::vector<std::string>>(const std::vector<std::string>& tokens, TokenSource)>;

class RecordingCatalog {
 public:
  // Builds the catalogue for `content`, reading each word with `readWord`.
  // A path asked for twice is listed once, under the first kind it got.
  static RecordingCatalog build(const LessonContent& content, const WordReader& readWord);

  // The 138 entries of the syllable table, by the naming rule: six forms for
  // each of the 22 stems, then the furtive patah of het, the pause, the drums,
  // alef with sheva (which names the same file as plain alef) and the furtive
  // patah of hei and of ayin.
  static std::vector<std::string> syllableTable();

  // Adds every path the engine can play in one of the dialects named per
  // token (any but "S"), read with `readWord` and `readTokens` in that
  // dialect: the words of `content`; every row a learner builds of one or two
  // columns from the palette (a letter bare or with any of the vowel marks);
  // a row that starts with shuruk; and token lists that hold the special
  // tokens (the pause between words, alef with sheva, a word that starts with
  // holam male, "!").
  void addDialect(const std::string& dialect, const LessonContent& content, const WordReader& readWord,
                  const TokenReader& readTokens);

  // Adds the takes of a dialect that says Hebrew in recordings of its own
  // ("A"): every letter's and vowel mark's name, sound and questions and
  // every word in Hebrew, by the app's own paths for that dialect, each word
  // with its reading by `readWord` in that dialect.
  void addOwnTakes(const std::string& dialect, const LessonContent& content, const WordReader& readWord);

  // The names whose "sound" is a sentence, for they have none: alef and ayin
  // are silent and carry their vowel.
  static bool isSilentLetter(const std::string& name);

  std::vector<Recording> recordings;
  // The glosses whose reading queued nothing at all, for a failure message.
  std::vector<std::string> silentWords;

  std::vector<Recording> ofKind(RecordingKind kind) const;

  // Whether a file of a syllable folder (of S, or named per token) holds a
  // vowel (a syllable) rather than a consonant alone, a pause or the drums.
  static bool holdsAVowel(const std::string& file);

  // What a file of a per-token dialect folder holds ("a_bet-kamaz.mp3" a
  // syllable, "a_bet.mp3" a consonant, "a_silence.mp3" the pause, "a_!.mp3"
  // the drums; "a_alef-shva.mp3" is alef's break, a consonant), and the token
  // it is named after without the dialect's prefix ("bet-kamaz").
  static RecordingKind perTokenKind(const std::string& file);
  static std::string perTokenName(const std::string& file);

 private:
  Recording& add(std::string path, RecordingKind kind, std::string origin);
  // The name, sound and questions of each letter and vowel mark, and each
  // word with its reading, in `dialect`.
  void addHebrew(const std::string& dialect, const LessonContent& content, const WordReader& readWord);
};

}  // namespace lumeno::test
