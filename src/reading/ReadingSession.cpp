/*
 * Turns a span of words into a queue of recordings and keeps plan_ beside it, one element per
 * queued entry, so that the engine's position in the queue gives the syllable to light. Playing
 * and stepping between words both end in start(), which fills queue and plan together. From then
 * on the engine drives the session through two hooks: one moves the light, the other ends the
 * reading. Each change of state reaches the owner through onChange.
 */
#include "reading/ReadingSession.h"

#include <algorithm>

#include "speech/HavaraSounds.h"

namespace lumeno {

ReadingSession::ReadingSession(SoundsManager& speech, const std::string& dialect)
    : speech_(speech), dialect_(dialect) {
  speech_.onHighlightWord = [this] { onHighlight(); };
  speech_.onQueueEnded = [this] { tick(); };
}

ReadingSession::~ReadingSession() {
  // The hooks capture this, and the engine outlives the session, so they must be emptied here or a
  // later call would reach a destroyed object.
  speech_.onHighlightWord = nullptr;
  speech_.onQueueEnded = nullptr;
}

void ReadingSession::setText(const PageText* text) {
  if (playing_) speech_.stop();
  text_ = text;
  plan_.clear();
  lit_.reset();
  current_ = 0;
  visited_ = false;
  playing_ = false;
  changed();
}

std::optional<std::size_t> ReadingSession::readableFrom(std::size_t from) const {
  if (!text_) return std::nullopt;
  for (std::size_t w = from; w < text_->words().size(); ++w)
    if (text_->words()[w].readable()) return w;
  return std::nullopt;
}

std::optional<std::size_t> ReadingSession::readableBefore(std::size_t from) const {
  if (!text_) return std::nullopt;
  // The test comes before the decrement, so from = 3 tries words 2, 1, 0 and the unsigned index
  // never wraps inside the body; from = 0 finds nothing.
  for (std::size_t w = std::min(from, text_->words().size()); w-- > 0;)
    if (text_->words()[w].readable()) return w;
  return std::nullopt;
}

void ReadingSession::play(std::size_t from) {
  const std::optional<std::size_t> first = readableFrom(from);
  if (!first) return;
  current_ = *first;
  // size() - 1 cannot wrap: a readable word was found, so the page has at least one.
  start(*first, text_->words().size() - 1);
}

void ReadingSession::playWord(std::size_t word) {
  if (!text_ || word >= text_->words().size() || !text_->words()[word].readable()) return;
  current_ = word;
  start(word, word);
}

void ReadingSession::pause() {
  if (!playing_) return;
  speech_.stop();
  playing_ = false;
  setLit(std::nullopt);
  changed();
}

void ReadingSession::previousWord() {
  // Until a word has been read, either step reads the first readable word from current_ on; on a
  // new page, "next" thus starts at word 0 instead of skipping it.
  const std::optional<std::size_t> target = visited_ ? readableBefore(current_) : readableFrom(current_);
  if (!target) return;
  if (playing_)
    play(*target);
  else
    playWord(*target);
}

void ReadingSession::nextWord() {
  const std::optional<std::size_t> target = visited_ ? readableFrom(current_ + 1) : readableFrom(current_);
  if (!target) return;
  if (playing_)
    play(*target);
  else
    playWord(*target);
}

void ReadingSession::start(std::size_t first, std::size_t last) {
  const std::string pause = HavaraSounds::fileFor(" ", dialect_);
  const bool slow = pace_ == Pace::Slow;
  std::vector<SoundEntry> entries;
  plan_.clear();
  // Each push to entries needs its push to plan_, or the light drifts from the sound. Slow, with
  // words of two and one syllables, the plan is {0,0}, {0,0}, {0,1}, nothing, {1,0}.
  for (std::size_t w = first; w <= last && w < text_->words().size(); ++w) {
    const PageText::Word& word = text_->words()[w];
    if (!word.readable()) continue;
    if (!entries.empty()) {
      // The pause between two words: the word's own separator, as the
      // sequencer plays it, or the dialect's (a paragraph's line feed has none).
      SoundEntry gap(slow ? SlowWordPauses : 1, word.separatorFile.empty() ? pause : word.separatorFile);
      entries.push_back(std::move(gap));
      plan_.push_back(std::nullopt);
    }
    for (std::size_t s = 0; s < word.syllables.size(); ++s) {
      if (slow && s > 0) {
        entries.push_back(SoundEntry(SlowSyllablePauses, pause));
        plan_.push_back(Lit{w, s - 1});  // the syllable that sounded stays lit
      }
      entries.push_back({word.syllables[s].file});
      plan_.push_back(Lit{w, s});
    }
  }
  if (entries.empty()) return;
  visited_ = true;
  playing_ = true;
  setLit(plan_.front());
  speech_.PlaySoundList(entries.front());
  for (std::size_t e = 1; e < entries.size(); ++e) speech_.AppendToSoundList(entries[e]);
  changed();
}

void ReadingSession::onHighlight() {
  // Called before each entry after the first: the entry about to start
  // follows the one that ended.
  if (!playing_) return;
  const std::size_t next = speech_.WordCounter + 1;
  if (next < plan_.size()) setLit(plan_[next]);
}

void ReadingSession::tick() {
  if (!playing_ || speech_.is_Playing) return;
  playing_ = false;
  setLit(std::nullopt);
  changed();
}

void ReadingSession::setLit(std::optional<Lit> lit) {
  if (lit == lit_) return;
  lit_ = lit;
  // A gap between words clears the light but leaves current_ on the word just read.
  if (lit_) current_ = lit_->word;
  changed();
}

void ReadingSession::changed() {
  if (onChange) onChange();
}

}  // namespace lumeno
