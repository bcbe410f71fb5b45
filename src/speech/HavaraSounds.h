#pragma once
// Pronunciation tokens to the syllable recordings that read them: the reading
// rules of a word (the divine name, sounded and silent sheva, kol, silent
// letters, the furtive patah) and the file naming of each dialect. Pure and
// stateless; SoundsManager plays what this builds.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "speech/HavaraToken.h"

namespace lumeno {

// One queue entry per word: the paths of its recordings, in reading order.
using SoundEntry = std::vector<std::string>;
using SoundQueue = std::vector<SoundEntry>;

class HavaraSounds {
 public:
  // The root folder of all recordings, and the speed that selects the
  // syllable folder (ABSounds2).
  static constexpr std::string_view Assets = "sounds/";
  static constexpr int speed = 2;

  // The 138 syllable file names of dialect "S": six per stem (plain, -ah, -eh,
  // -ih, -oh, -uh) for the 22 stems, then the furtive patah of het (132),
  // silence (133), drums (134), alef with sheva (135) and the furtive patah
  // of hei (136) and of ayin (137).
  static const std::array<std::string, 138>& ABSounds();

  // The vowel class 0..5 (none, ah, eh, ih, oh, uh) of a vowel name; 0 for
  // every name that is not a vowel, and for "" and "Shva".
  static int get_vowelSound(std::string_view vowel);

  // The index into ABSounds for a token, or -1 when it has none. The letter
  // part is matched exactly (case-sensitive); the class of everything after
  // the first "-" is added.
  static int get_num(std::string_view token);

  // The token with the first character of every piece between "_" and "-"
  // raised to upper case (ASCII letters only); the rest is left as it is.
  static std::string TurnUpperCase(std::string_view token);

  // The text before the first "-" (the whole token when it has none).
  static std::string_view letterPart(std::string_view token);
  // The text between the first and the second "-", or to the end; empty for a
  // bare token.
  static std::string_view vowelPart(std::string_view token);
  // True when the token contains a "-".
  static bool hasVowel(std::string_view token);

  // Whether `dialect` tells a tav with a dagesh (t) from one without (s):
  // only "A" does. There the text is read with txt2havara's tafWithDagesh, so
  // that the two get tokens of their own ("Taf", "Saf") and recordings of
  // their own; "S" and "C" read both as t, and read them as "Saf".
  static bool tellsTavByDagesh(std::string_view dialect);

  // The path of the recording that reads one token in `dialect`, or "" when
  // it has none (dialect "S" only: a token without a table index).
  static std::string fileFor(std::string_view token, std::string_view dialect);

  // Why a rule reads a token otherwise than its letters, for the notes that
  // explain a reading and the marks that show one.
  enum class Cause {
    None,
    DivineName,               // a letter of the divine name, read Adonai
    ShevaOpensWord,           // the sheva of a word's first letter is sounded
    ShevaUnderDagesh,         // a sheva under pe, kaf, bet or tav with a dagesh
    ShevaAfterLongVowel,      // a sheva after qamats, tsere, hiriq male, holam or shuruk
    ShevaAfterSheva,          // the second of two shevas in a row
    ShevaAfterHa,             // a sheva after ha- (hei with patah)
    QamatsBeforeHatafQamats,  // a qamats before a hataf qamats reads o
    QamatsOfKol,              // the qamats of kol reads o
    QamatsQatan,              // a qamats written as qamats qatan (U+05C7) reads o
    FurtivePatach,            // a patah under a word's last het, ayin or hei is read before it
  };

  // Which word rules read a word otherwise than its letters, for tools that
  // explain a reading.
  struct WordReading {
    bool divineName = false;  // the name was read as Adonai
    bool kol = false;         // the qamats of kol was read o
    // One per token of the word: the rule that changed its reading, if any.
    std::vector<Cause> causes;
  };

  // The word rules on one word (a separator, if any, as its first token),
  // without the final silencing: divine name, dialect "C" segol runs, qamats
  // before sheva and hataf qamats, the sounded sheva, kol; the silent sheva
  // mark returned to "Shva".
  static WordReading applyWordRules(HavaraTokens& word, std::string_view dialect);

  // One token of a word as it is finally read: the token after every rule,
  // the recording it plays (empty when it is silent, or in dialect "S" has
  // no recording), and the rule that changed it.
  struct TokenReading {
    HavaraToken token;
    std::string file;
    Cause cause = Cause::None;
  };
  // Every word rule and the final silencing on one word (tokens as words()
  // gives them): one entry per token, in order. `rules`, when given, receives
  // what applyWordRules found.
  static std::vector<TokenReading> readWord(HavaraTokens word, std::string_view dialect,
                                            WordReading* rules = nullptr);

  // The recordings of one word after every word rule, silent tokens left out.
  static SoundEntry wordFiles(HavaraTokens word, std::string_view dialect);

  // The words the sequencer reads: tokens upper-cased (TurnUpperCase), cut at
  // each " " or "\n" (which opens the new word), empty tokens dropped. The
  // first word is the one before the first separator, so there is always at
  // least one word; words may be empty. `indexes`, when given, receives for
  // each word the index in `tokens` of each of its tokens.
  static std::vector<HavaraTokens> words(const HavaraTokens& tokens,
                                         std::vector<std::vector<std::size_t>>* indexes = nullptr);

  // What PlayHavara queues for `tokens` in `dialect`: one entry per word
  // (above), with the recordings of wordFiles.
  static SoundQueue buildQueue(const HavaraTokens& tokens, std::string_view dialect);
};

}  // namespace lumeno
