// Fuzz target of the reading room's text path: any bytes as a learner's own
// text, prepared, read in a dialect, laid out on a page of some width, its
// letters found for the syllable boxes, read aloud word by word (to a sound
// system that plays every recording at once) and timed. Built with clang's
// libFuzzer and AddressSanitizer; the checks trap when an output breaks its
// contract.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sound.h"
#include "platform/Utf8.h"
#include "reading/PageLayout.h"
#include "reading/PageText.h"
#include "reading/ReadingSession.h"
#include "reading/TimedReading.h"
#include "speech/SoundsManager.h"

using namespace lumeno;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// Every recording loads and ends within the call that starts it, so a whole
// queue runs out inside one play (the sequencer's walk, its highlight hook
// and the session's plan all go through every entry).
class InstantChannel : public platform::SoundChannel {
 public:
  double volume() const override { return 1; }
  void setVolume(double) override {}
  void stop() override {}
  bool isPlaying() const override { return false; }
};

class InstantSound : public platform::Sound {
 public:
  explicit InstantSound(std::shared_ptr<platform::SoundChannel>& played) : played_(played) {}
  State state() const override { return State::Ready; }
  double lengthSeconds() const override { return 0.1; }
  std::shared_ptr<platform::SoundChannel> play(double, int) override {
    played_ = std::make_shared<InstantChannel>();
    return played_;
  }

 private:
  std::shared_ptr<platform::SoundChannel>& played_;
};

class CountingSounds : public platform::SoundSystem {
 public:
  std::shared_ptr<platform::Sound> load(const std::string& path) override {
    require(path.starts_with("sounds/ABSounds2/"));
    ++loads;
    auto sound = std::make_shared<InstantSound>(channel);
    pending.push_back(sound);
    return sound;
  }
  // Delivers the loads and ends of playback, one at a time, as the loop would.
  void run() {
    for (int guard = 0; guard < 100000 && !pending.empty(); ++guard) {
      auto sound = pending.front();
      pending.erase(pending.begin());
      if (sound->onLoaded) sound->onLoaded();
      if (channel && channel->onEnded) {
        auto c = channel;
        channel.reset();
        c->onEnded();
      }
    }
  }
  std::vector<std::shared_ptr<InstantSound>> pending;
  std::shared_ptr<platform::SoundChannel> channel;
  long loads = 0;
};

// A measure like a font's: 7 pixels a code point, nothing for a mark.
double measure(std::string_view s) {
  return 7.0 * static_cast<double>(WordShape::clusterStarts(s).size() - 1);
}

void checkPage(const PageText& page) {
  require(isValidUtf8(page.text()));
  require(page.text().size() <= PageText::MaxBytes);
  for (const PageText::Word& w : page.words()) {
    require(isValidUtf8(w.text));
    require(!w.text.empty());
    for (const PageText::Syllable& s : w.syllables) {
      require(s.begin <= s.end && s.end <= w.text.size());
      require(!s.file.empty());
      if (s.mark != PageText::Mark::None && s.markSize > 0) require(s.markAt + s.markSize <= w.text.size());
    }
    if (!w.readable()) continue;
    for (const std::string& note : w.notes) require(isValidUtf8(note));
  }
}

void checkLayout(const PageText& page, double width) {
  std::vector<PageLayout::Word> words;
  for (const PageText::Word& w : page.words()) words.push_back({measure(w.text), w.direction, w.paragraphStart});
  const PageLayout::Result r = PageLayout::layout(words, {width, 50, 6});
  require(r.words.size() == words.size());
  std::size_t next = 0;
  for (const PageLayout::Line& line : r.lines) {
    require(line.first == next && line.end > line.first);
    next = line.end;
    for (std::size_t w = line.first; w < line.end; ++w) {
      const PageLayout::Placed& p = r.words[w];
      require(p.x >= -1e-6 && p.x + p.width() <= width + 1e-6);
      require(p.scale > 0 && p.scale <= 1);
    }
  }
  require(next == words.size());
  for (std::size_t w = 0; w < page.words().size(); ++w) {
    const std::string& text = page.words()[w].text;
    const auto clusters = WordShape::clusters(text, page.words()[w].direction != TextDirection::LeftToRight,
                                              words[w].width, measure);
    for (const WordShape::Cluster& c : clusters) require(c.left >= -1e-6 && c.right <= words[w].width + 1e-6);
    for (const PageText::Syllable& s : page.words()[w].syllables) {
      const auto [left, right] = WordShape::extent(clusters, s.begin, s.end);
      require(left <= right);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* dialects[] = {"S", "A", "C"};
  const std::string dialect = dialects[data[0] % 3];
  const double width = 40 + (data[0] >> 2) * 13;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const PageText page(text, dialect);
  checkPage(page);
  checkLayout(page, width);

  // Read aloud: the whole page, a word, the word before and after, slowly.
  CountingSounds sounds;
  SoundsManager speech(sounds, dialect);
  ReadingSession session(speech, dialect);
  session.setText(&page);
  session.play(0);
  sounds.run();
  session.tick();
  require(!session.playing() || speech.is_Playing);
  session.setPace(ReadingSession::Pace::Slow);
  session.nextWord();
  sounds.run();
  session.previousWord();
  session.pause();
  require(!session.playing());
  if (!page.words().empty()) session.playWord(page.words().size() / 2);
  sounds.run();
  session.tick();

  // Timed, with taps at the frames the bytes give.
  TimedReading timed;
  std::vector<std::size_t> readable;
  for (std::size_t w = 0; w < page.words().size(); ++w)
    if (page.words()[w].readable()) readable.push_back(w);
  timed.start(readable, 0);
  long frame = 0;
  for (std::size_t i = 1; i < size && timed.running(); ++i) {
    frame += data[i] % 7 == 0 ? -5 : data[i];
    timed.tap(frame);
  }
  timed.stop();
  if (timed.result()) {
    require(timed.result()->words <= readable.size());
    require(timed.result()->wordsPerMinute >= 0);
    for (const std::size_t w : timed.result()->slowWords) require(w < page.words().size());
  }
  return 0;
}
