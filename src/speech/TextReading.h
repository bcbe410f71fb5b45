#pragma once
// The text path that the reading room and the command-line reader share:
// pointed text as it comes from outside (typed, pasted, a file) is prepared
// for the reading rules (marks put into the app's order; for the reading
// room also the signs the rules do not read taken out), then read into
// tokens and cut into the words the sequencer reads. Each word knows where
// it lies in the text, where each of its tokens was read from, what each
// token became under the reading rules and the recording it plays, so that
// a page can light the letters that sound and mark the ones the rules read
// otherwise than they are written. Pure and stateless.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "speech/HavaraSounds.h"
#include "speech/HavaraToken.h"

namespace lumeno {

class TextReading {
 public:
  // How much prepare() does.
  enum class Cleaning {
    // Only the marks put into the app's order (the command-line reader,
    // which shows exactly what it reads).
    OrderOnly,
    // Also what a page of reading needs: line ends made plain; every other
    // kind of space made a space and each run of them one; a maqaf made a
    // space, as the built-in texts write it; cantillation marks, meteg, rafe,
    // the upper and lower dots, sof pasuq and paseq, invisible format
    // characters and control characters taken out.
    ForReading,
  };

  struct Prepared {
    std::string text;       // well-formed UTF-8, each letter's marks in the app's order
    int lettersMoved = 0;   // letters whose marks were put into that order
    int signsDropped = 0;   // cantillation marks and other signs taken out
    int maqafs = 0;         // maqafs made spaces
    bool illFormed = false;  // bytes that were not UTF-8 became U+FFFD
  };
  static Prepared prepare(std::string_view raw, Cleaning cleaning);

  // One token of a word.
  struct Token {
    HavaraToken written;       // as read from the text (TurnUpperCase applied)
    HavaraToken read;          // after every reading rule of its word
    std::string file;          // the recording it plays; empty when silent
    HavaraSounds::Cause cause = HavaraSounds::Cause::None;
    std::size_t begin = 0, end = 0;  // the bytes of the text it was read from
  };

  // One word as the sequencer reads it: every word after the first begins
  // with its separator (" " or "\n") as its first token.
  struct Word {
    std::size_t begin = 0, end = 0;  // the word's bytes in the text, separator left out
    std::vector<Token> tokens;
    HavaraSounds::WordReading rules;
    // The recordings of the word in reading order: what the sequencer plays
    // for it (HavaraSounds::wordFiles).
    SoundEntry files() const;
  };

  struct Reading {
    HavaraTokens tokens;      // txt2havara of the whole text
    std::vector<Word> words;  // HavaraSounds::words of those tokens, at least one
  };

  // Reads `text` (UTF-8, as prepared) as the sequencer would in `dialect`:
  // the tokens of HavaraReader::txt2havara with the dialect's flags (a tav
  // with a dagesh apart where the dialect tells it), cut into words. Text
  // that is not well-formed is read as utf8::sanitize makes it, and the
  // offsets are those of the sanitized text.
  static Reading read(std::string_view text, std::string_view dialect);

  // True for a token that names a Hebrew letter or vowel (what the reading
  // rules read); false for separators, empty tokens and passed-through
  // characters.
  static bool isHebrewToken(std::string_view token);
};

}  // namespace lumeno
