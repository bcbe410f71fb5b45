#pragma once
// ReadingSession: reads a page aloud through the scene's speech engine, word
// by word and syllable by syllable, and knows at each moment which syllable
// sounds. Every syllable is an entry of the sequencer's queue of its own
// (and the pause between words another), so the sequencer's highlight hook,
// which it calls before each entry after the first, tells which recording
// starts; the session lights that syllable.
//
// Play reads from the current word to the end of the page, a word pressed
// reads that word alone, pause stops where the page is, and the word before
// and after move the current word (reading it, or reading on from it while
// the page is playing). The slower pace puts a pause between syllables.
// Words the app cannot read are passed over.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reading/PageText.h"
#include "speech/SoundsManager.h"

namespace lumeno {

class ReadingSession {
 public:
  enum class Pace { Normal, Slow };
  // How many pauses (the dialect's word gap) the slower pace puts between
  // two syllables, and between two words.
  static constexpr int SlowSyllablePauses = 2;
  static constexpr int SlowWordPauses = 3;

  struct Lit {
    std::size_t word = 0, syllable = 0;
    bool operator==(const Lit&) const = default;
  };

  // `speech` is the scene's own and outlives the session; the session sets
  // its highlight and end-of-queue listeners. `dialect` is the app's dialect of the moment
  // (read for the pauses).
  ReadingSession(SoundsManager& speech, const std::string& dialect);
  ~ReadingSession();
  ReadingSession(const ReadingSession&) = delete;
  ReadingSession& operator=(const ReadingSession&) = delete;

  // The page to read (nullptr: none); stops and goes back to its first word.
  void setText(const PageText* text);
  const PageText* text() const { return text_; }

  // Reads from word `from` (the next readable one) to the end of the page.
  void play(std::size_t from);
  void play() { play(current_); }
  // Reads the one word `word`, if it can be read.
  void playWord(std::size_t word);
  // Stops; the word that sounded stays the current word.
  void pause();
  // The readable word before or after the current one becomes current: while
  // playing, reading goes on from it; otherwise it is read alone.
  void previousWord();
  void nextWord();

  void setPace(Pace pace) { pace_ = pace; }
  Pace pace() const { return pace_; }

  // Notices that the queue has run out (the sequencer's end-of-queue hook
  // calls it; calling it again changes nothing).
  void tick();

  bool playing() const { return playing_; }
  std::size_t currentWord() const { return current_; }
  std::optional<Lit> lit() const { return lit_; }
  // What the queue holds now, for each of its entries: the syllable it
  // sounds, or nothing for a pause.
  const std::vector<std::optional<Lit>>& plan() const { return plan_; }

  // Called when the lit syllable, the current word or playing changes.
  std::function<void()> onChange;

  // The readable word at or after `from` (forward) or before `from`
  // (backward); none when there is none.
  std::optional<std::size_t> readableFrom(std::size_t from) const;
  std::optional<std::size_t> readableBefore(std::size_t from) const;

 private:
  // Queues the words [first, last] that can be read and starts the queue.
  void start(std::size_t first, std::size_t last);
  void onHighlight();
  void setLit(std::optional<Lit> lit);
  void changed();

  SoundsManager& speech_;
  const std::string& dialect_;
  const PageText* text_ = nullptr;
  std::vector<std::optional<Lit>> plan_;
  std::optional<Lit> lit_;
  std::size_t current_ = 0;
  bool visited_ = false;  // a word was read since the page was set
  bool playing_ = false;
  Pace pace_ = Pace::Normal;
};

}  // namespace lumeno
