#pragma once
// Why a word is read as it is, in plain words, where the reading rules read
// it otherwise than its letters: the divine name, kol, a sounded sheva, a
// qamats read o, a patah said before its letter, a dagesh that doubles its
// letter. The command-line reader prints these notes and the reading room
// shows them when a word is held; both take them from here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "speech/TextReading.h"

namespace lumeno {

class ReadingNotes {
 public:
  struct Note {
    // True: the text goes on from the word itself ("is kol: ..."); false: it
    // is a clause of its own ("the sheva under bet is ...").
    bool aboutWord = false;
    std::string text;
    bool operator==(const Note&) const = default;
  };

  // The notes of one word, in the order of its letters; none for a word that
  // is read as it is written. `text` is the text the word was read from.
  static std::vector<Note> forWord(const TextReading::Word& word, std::string_view text);

  // "word 3 is kol: ...", "word 3: the sheva under bet is ..."
  static std::string numbered(std::size_t wordNumber, const Note& note);
  // "This word is kol: ...", "The sheva under bet is ..."
  static std::string sentence(const Note& note);

  // The name a learner reads for the letter of a token ("bet", "final mem");
  // empty for a token without a letter.
  static std::string letterName(std::string_view token);
};

}  // namespace lumeno
