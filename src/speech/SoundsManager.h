#pragma once
// The speech engine of one scene: reads pointed text into tokens (through
// HavaraReader and HavaraWriter), turns tokens into syllable recordings
// (HavaraSounds), and plays one recording at a time from its own queue.
//
// Each speaking scene owns one; instances do not know of each other and may
// sound at the same time. Everything runs on the app's one thread: load
// completions and ends of playback arrive as events from the sound system.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sound.h"
#include "speech/HavaraSounds.h"
#include "speech/HavaraToken.h"

namespace lumeno {

class SoundsManager {
 public:
  // Keeps references to `sound`, through which recordings are loaded, and to
  // `dialect` ("S", "A" or "C"), the app's dialect of the moment; both must
  // outlive this object. The dialect is read each time text is read or a
  // token list is played, so a change of the learner's reading choice
  // reaches every scene at once.
  SoundsManager(platform::SoundSystem& sound, const std::string& dialect);
  ~SoundsManager();
  SoundsManager(const SoundsManager&) = delete;
  SoundsManager& operator=(const SoundsManager&) = delete;

  // ---- Text and tokens (no sound; see HavaraReader and HavaraWriter) ----

  // Pointed UTF-8 text to tokens as the dialect of the moment reads it: both
  // flags off, except tafWithDagesh in a dialect that tells a tav with a
  // dagesh from one without (HavaraSounds::tellsTavByDagesh, dialect "A").
  // The board reading and the word lessons call this one.
  HavaraTokens txt2havara(std::string_view text) const;
  // The same with the flags given.
  HavaraTokens txt2havara(std::string_view text, bool shvanaOnDagesh, bool tafWithDagesh = false) const;
  // The fixed word corrections and the silent yod after segol.
  std::string correctExceptions(std::string_view text) const;
  // Tokens (names in any case) back to pointed UTF-8 text, without spaces.
  std::string Havara2text(const HavaraTokens& tokens) const;
  // True for the letters U+05D0..U+05EA.
  bool isHebrew(int codePoint) const;
  // True for the vowel points U+05B0..U+05B8 and U+05BB.
  bool isNikud(int codePoint) const;
  // Every non-overlapping occurrence of `search`, left to right, replaced. An
  // empty `search` changes nothing.
  std::string searchAndReplace(std::string_view text, std::string_view search,
                               std::string_view replacement) const;

  // ---- Tokens to recordings (see HavaraSounds) ----

  // The root folder of the recordings and the speed of the syllable folder.
  static constexpr std::string_view Assets = HavaraSounds::Assets;
  static constexpr int speed = HavaraSounds::speed;

  // The index into HavaraSounds::ABSounds for a token, or -1.
  int get_num(std::string_view token) const;
  // The vowel class 0..5 of a vowel name (0 for anything unknown).
  int get_vowelSound(std::string_view vowel) const;
  // The first character of every piece between "_" and "-" raised.
  std::string TurnUpperCase(std::string_view token) const;

  // ---- The sequencer ----

  // Unless the guard is set: makes one queue entry per word of `tokens` in the
  // current dialect, calls HighlightWord when `highlight` is set, and starts
  // the queue from its first recording (stopping whatever was sounding).
  void PlayHavara(const HavaraTokens& tokens, bool highlight);
  // Unless the guard is set: stores `guard`, makes `paths` the whole queue and
  // starts it (stopping whatever was sounding).
  void PlaySoundList(const std::vector<std::string>& paths, bool guard = false);
  // Always stores `guard`. When idle, makes `paths` the whole queue and starts
  // it; while playing, adds it as the last entry (never interrupts).
  void AppendToSoundList(const std::vector<std::string>& paths, bool guard = false);
  // Silences the sequencer: stops the recording that is sounding (no end is
  // reported), empties the queue and clears both flags, as if the queue had
  // run out. A scene that starts afresh calls it before it speaks again.
  void stop();
  // Drops the entries queued after the current one, which have not started;
  // the current entry plays on. Nothing while idle. Returns how many went.
  std::size_t dropPending();
  // The word-highlight hook, called before the first entry of a highlighted
  // token list and before every later entry. Shows nothing; calls
  // onHighlightWord when set; returns 0.
  int HighlightWord();
  // Loads one recording and plays it once loaded; its end (or a failed load)
  // advances the queue.
  void PlaySound(const std::string& path);
  // Advances the queue while playing: the next path of the current entry, else
  // the first path of the next non-empty entry (HighlightWord before each later
  // entry), else the queue has run out and both flags are cleared.
  void GetNextSoundFile();

  // Called by HighlightWord (tests and scenes may listen).
  std::function<void()> onHighlightWord;
  // Called when the queue has run out: its last recording ended (or could
  // not be loaded). Not when it is replaced by a new queue or stopped. The
  // listener may start a new queue.
  std::function<void()> onQueueEnded;

  // ---- State (read by scenes and tests; changed only by the calls above) ----

  // The queue: one entry of paths per word or per given list.
  SoundQueue SoundsBuffer;
  std::size_t WordCounter = 0;     // index of the current entry
  SoundEntry WordSounds;           // the current entry's paths
  std::size_t LetterCounter = 0;   // index of the current path in WordSounds
  // True from the moment a file starts loading until the queue runs out.
  bool is_Playing = false;
  // The guard: while set, PlayHavara and PlaySoundList do nothing.
  bool Dont_Interrupt = false;
  std::shared_ptr<platform::Sound> soundClip;         // the sound being loaded or played
  std::shared_ptr<platform::SoundChannel> sndChannel;  // the channel that is sounding

 private:
  // The handlers of the current sound's load and of its channel's end. `play`
  // names the PlaySound call they belong to; events of an earlier one are
  // ignored, so a replaced queue never hears from its old recording.
  void onCompleteSound(std::uint64_t play);
  void soundErrorHandler(std::uint64_t play);
  void NextSound(std::uint64_t play);

  // Silences the old queue: stops the recording that is sounding and forgets
  // a load that is still pending, so that neither reaches the new queue.
  void stopCurrent();
  // Makes the first entry current and plays the first path from there on.
  void startQueue();
  // Plays the path at LetterCounter of the current entry, or walks on to the
  // next entry that has one, or runs the queue out.
  void playFromHere();
  // Calls HighlightWord; false when its listener started a new queue, which
  // then plays on its own: the caller must not touch the queue it was
  // walking (it is gone).
  bool highlightKeepsQueue();

  platform::SoundSystem& sound_;
  const std::string& dialect_;
  std::uint64_t play_ = 0;
  std::uint64_t queue_ = 0;  // counts the queues started, so a replaced one is noticed
  // Callbacks hold a weak reference to this, so none runs after destruction.
  std::shared_ptr<SoundsManager*> self_;
};

}  // namespace lumeno
