#pragma once
// PageText: a text as the reading room shows and reads it. The text is
// prepared (TextReading::prepare), read by the engine in the chosen dialect
// (TextReading::read), and each word the sequencer reads becomes one word of
// the page: its letters, whether it opens a paragraph, which way it runs,
// whether the app can read it (and if not, why), and its syllables: the
// tokens that sound, each with the letters it was read from, the recording
// it plays and the mark the page may show on it (a sounded sheva, a qamats
// read o), all taken from the engine's own reading.
//
// A page takes at most MaxBytes of text (longer text is cut after the last
// whole word that fits) and shows a word longer than MaxWordLength
// characters cut short, unread: a page never holds more than a window can
// lay out and a learner can read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/TextDirection.h"

#include "speech/HavaraSounds.h"
#include "speech/TextReading.h"

namespace lumeno {

class PageText {
 public:
  static constexpr std::size_t MaxBytes = 32 * 1024;
  static constexpr std::size_t MaxWordLength = 120;  // code points

  using Direction = TextDirection;
  // The reading-room mark of a syllable: its sheva sounded, or its qamats
  // read o, as the dialect reads it.
  enum class Mark { None, SoundedSheva, QamatsAsO };
  // Why a word is shown but not read.
  enum class Unread { No, OtherScript, TooLong };

  struct Syllable {
    std::size_t begin = 0, end = 0;  // bytes of the word's text it was read from
    std::string file;                // its recording (never empty)
    Mark mark = Mark::None;
    std::size_t markAt = 0;          // bytes of the word's text: the marked point
    std::size_t markSize = 0;        //   (0 when there is no mark)
  };

  struct Word {
    std::string text;         // as shown
    bool paragraphStart = false;
    Direction direction = Direction::RightToLeft;
    Unread unread = Unread::No;
    std::string separatorFile;  // the pause the sequencer plays before it (may be empty)
    std::vector<Syllable> syllables;
    std::vector<std::string> notes;  // why it reads as it does (ReadingNotes), as sentences
    bool readable() const { return unread == Unread::No && !syllables.empty(); }
  };

  // Lines for the learner about what was changed or cannot be read, at
  // most one of each kind, most important first.
  struct Notices {
    std::vector<std::string> lines;
  };

  PageText() = default;
  // Prepares and reads `raw` (any bytes) in `dialect`.
  PageText(std::string_view raw, std::string_view dialect);

  const std::string& text() const { return text_; }  // the prepared text
  const std::vector<Word>& words() const { return words_; }
  const Notices& notices() const { return notices_; }
  bool empty() const { return words_.empty(); }
  // How many words can be read.
  std::size_t readableCount() const;

  // The mark of one token of a word (TextReading) as `dialect` reads it.
  static Mark markOf(const TextReading::Token& token, std::string_view dialect);
  // Which way a piece of text runs: by its first letter of a script with a
  // direction (Hebrew right to left, Latin and digits left to right).
  static Direction directionOf(std::string_view text);

 private:
  std::string text_;
  std::vector<Word> words_;
  Notices notices_;
};

}  // namespace lumeno
