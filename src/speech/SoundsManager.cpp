/*
 * Plays lists of recordings one after another, driven by events from the sound system, and passes
 * text questions on to the reader, writer and sounds classes. Starting a list fills SoundsBuffer
 * and calls startQueue; playFromHere then loads the path that WordCounter and LetterCounter point
 * at. A finished load starts a channel, and the end of that channel, or a failed load, goes
 * through GetNextSoundFile back to playFromHere. Two counters catch late events: play_ numbers the
 * loads, so a replaced recording is ignored, and queue_ numbers the started queues, so a walk
 * notices when a listener has begun another.
 */
#include "speech/SoundsManager.h"

#include "platform/Utf8.h"
#include "speech/HavaraReader.h"
#include "speech/HavaraWriter.h"

namespace lumeno {

SoundsManager::SoundsManager(platform::SoundSystem& sound, const std::string& dialect)
    : sound_(sound), dialect_(dialect), self_(std::make_shared<SoundsManager*>(this)) {}

// The backend may outlive this object with a load or a channel still holding
// our handlers; they hold only a weak reference, which dies here.
SoundsManager::~SoundsManager() = default;

HavaraTokens SoundsManager::txt2havara(std::string_view text) const {
  return HavaraReader::txt2havara(text, false, HavaraSounds::tellsTavByDagesh(dialect_));
}

HavaraTokens SoundsManager::txt2havara(std::string_view text, bool shvanaOnDagesh, bool tafWithDagesh) const {
  return HavaraReader::txt2havara(text, shvanaOnDagesh, tafWithDagesh);
}

std::string SoundsManager::correctExceptions(std::string_view text) const {
  return HavaraReader::correctExceptions(text);
}

std::string SoundsManager::Havara2text(const HavaraTokens& tokens) const {
  return HavaraWriter::Havara2text(tokens);
}

bool SoundsManager::isHebrew(int codePoint) const { return HavaraReader::isHebrew(codePoint); }

bool SoundsManager::isNikud(int codePoint) const { return HavaraReader::isNikud(codePoint); }

std::string SoundsManager::searchAndReplace(std::string_view text, std::string_view search,
                                            std::string_view replacement) const {
  return utf16ToUtf8(HavaraReader::searchAndReplace(utf8ToUtf16(text), utf8ToUtf16(search),
                                                    utf8ToUtf16(replacement)));
}

int SoundsManager::get_num(std::string_view token) const { return HavaraSounds::get_num(token); }

int SoundsManager::get_vowelSound(std::string_view vowel) const { return HavaraSounds::get_vowelSound(vowel); }

std::string SoundsManager::TurnUpperCase(std::string_view token) const { return HavaraSounds::TurnUpperCase(token); }

void SoundsManager::PlayHavara(const HavaraTokens& tokens, bool highlight) {
  if (Dont_Interrupt) return;
  // The paths are fixed here, so a change of dialect while this list plays is first heard in the
  // next one.
  SoundsBuffer = HavaraSounds::buildQueue(tokens, dialect_);
  if (highlight && !highlightKeepsQueue()) return;
  startQueue();
}

void SoundsManager::PlaySoundList(const std::vector<std::string>& paths, bool guard) {
  if (Dont_Interrupt) return;
  Dont_Interrupt = guard;
  SoundsBuffer = {paths};
  startQueue();
}

void SoundsManager::AppendToSoundList(const std::vector<std::string>& paths, bool guard) {
  Dont_Interrupt = guard;
  if (is_Playing) {
    SoundsBuffer.push_back(paths);
    return;
  }
  // One entry holds all the paths, so HighlightWord is not called between them.
  SoundsBuffer = {paths};
  startQueue();
}

void SoundsManager::stop() {
  stopCurrent();
  SoundsBuffer.clear();
  WordSounds.clear();
  WordCounter = 0;
  LetterCounter = 0;
  is_Playing = false;
  Dont_Interrupt = false;
}

std::size_t SoundsManager::dropPending() {
  // The current entry and those before it stay, so WordCounter remains a valid index: at entry 1
  // of 5, keep is 2 and 3 entries go.
  const std::size_t keep = WordCounter + 1;
  if (!is_Playing || SoundsBuffer.size() <= keep) return 0;
  const std::size_t dropped = SoundsBuffer.size() - keep;
  SoundsBuffer.resize(keep);
  return dropped;
}

int SoundsManager::HighlightWord() {
  if (onHighlightWord) onHighlightWord();
  return 0;
}

bool SoundsManager::highlightKeepsQueue() {
  const std::uint64_t queue = queue_;
  HighlightWord();
  return queue == queue_;
}

void SoundsManager::stopCurrent() {
  ++play_;  // events of the old recording no longer match
  if (sndChannel && sndChannel->isPlaying()) sndChannel->stop();
  sndChannel.reset();
  soundClip.reset();  // a pending load of the old queue is dropped
}

void SoundsManager::startQueue() {
  // Raised before anything plays, so that a highlightKeepsQueue call still waiting on its listener
  // sees the change and returns false.
  ++queue_;
  stopCurrent();
  WordCounter = 0;
  LetterCounter = 0;
  WordSounds = SoundsBuffer.empty() ? SoundEntry{} : SoundsBuffer.front();
  playFromHere();
}

// With the entries {a}, {}, {b}, the end of a moves LetterCounter to 1, past its entry; the loop
// then highlights and enters the empty entry, highlights again and loads b. An empty queue falls
// straight through to onQueueEnded.
void SoundsManager::playFromHere() {
  for (;;) {
    if (LetterCounter < WordSounds.size()) {
      PlaySound(WordSounds[LetterCounter]);
      return;
    }
    if (WordCounter + 1 < SoundsBuffer.size()) {
      // The queue that a listener started plays on by itself; this walk
      // belongs to the one it replaced.
      if (!highlightKeepsQueue()) return;
      ++WordCounter;
      WordSounds = SoundsBuffer[WordCounter];
      LetterCounter = 0;
      continue;  // an entry without paths is passed over
    }
    // Both flags go down before the listener is called: otherwise the guard would refuse a list it
    // starts, and an append would join the finished queue.
    is_Playing = false;
    Dont_Interrupt = false;
    // Last: the listener may start a new queue.
    if (onQueueEnded) onQueueEnded();
    return;
  }
}

void SoundsManager::GetNextSoundFile() {
  // When the queue has run out, play_ still matches the last recording, so this test is what stops
  // a repeated end from running it out twice.
  if (!is_Playing) return;
  ++LetterCounter;
  playFromHere();
}

void SoundsManager::PlaySound(const std::string& path) {
  const std::uint64_t play = ++play_;
  soundClip = sound_.load(path);
  std::weak_ptr<SoundsManager*> self = self_;
  soundClip->onLoaded = [self, play] {
    if (auto me = self.lock()) (*me)->onCompleteSound(play);
  };
  soundClip->onLoadError = [self, play](const std::string&) {
    if (auto me = self.lock()) (*me)->soundErrorHandler(play);
  };
  is_Playing = true;
}

void SoundsManager::onCompleteSound(std::uint64_t play) {
  if (play != play_ || !soundClip) return;
  // The handler now running is stored in this sound, and GetNextSoundFile may replace soundClip,
  // so a local copy keeps it alive until the return.
  auto sound = soundClip;
  sndChannel = sound->play(0, 1);
  if (!sndChannel) {
    GetNextSoundFile();  // a sound that reports ready but cannot play is passed over
    return;
  }
  sndChannel->setVolume(1);
  std::weak_ptr<SoundsManager*> self = self_;
  sndChannel->onEnded = [self, play] {
    if (auto me = self.lock()) (*me)->NextSound(play);
  };
}

void SoundsManager::soundErrorHandler(std::uint64_t play) {
  if (play != play_) return;
  auto sound = soundClip;  // stays alive while this handler runs
  GetNextSoundFile();
}

void SoundsManager::NextSound(std::uint64_t play) {
  if (play != play_) return;
  auto channel = sndChannel;  // stays alive while this handler runs
  GetNextSoundFile();
}

}  // namespace lumeno
