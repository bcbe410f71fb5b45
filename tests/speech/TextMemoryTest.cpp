// The memory the text path takes: text read in pieces through
// TextReadingStream into the sequencer's words, each with its recordings and
// the offsets of its tokens, as the command-line reader and a long pasted
// text read it. This program counts every allocation of its own
// (operator new is replaced below), so the peak of what is allocated while a
// text is read is known exactly; it must stay under one bound whatever the
// text's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "speech/TextReadingStream.h"

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

// Each block carries its size in front of it.
constexpr std::size_t Header = alignof(std::max_align_t);

void* allocate(std::size_t size) {
  void* block = std::malloc(size + Header);
  if (!block) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  const std::size_t now = live.fetch_add(size) + size;
  std::size_t high = peak.load();
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
  return static_cast<char*>(block) + Header;
}

void release(void* pointer) {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - Header;
  live.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace lumeno {
namespace {

// One verse of pointed text (words of the lessons' psalms, with a line end),
// repeated to make a text of any length; it ends at a word's end, so every
// repetition reads alike.
const std::string Verse =
    "\u05E9\u05C1\u05B4\u05D9\u05E8 \u05D4\u05B7\u05DE\u05BC\u05B7\u05E2\u05B2\u05DC\u05D5\u05B9\u05EA "
    "\u05D1\u05BC\u05B0\u05E9\u05C1\u05D5\u05BC\u05D1 \u05D9\u05B0\u05D4\u05D5\u05B8\u05D4 "
    "\u05D0\u05B6\u05EA \u05E9\u05C1\u05B4\u05D9\u05D1\u05B7\u05EA \u05E6\u05B4\u05D9\u05BC\u05D5\u05B9\u05DF "
    "\u05D4\u05B8\u05D9\u05B4\u05D9\u05E0\u05D5\u05BC \u05DB\u05BC\u05B0\u05D7\u05B9\u05DC\u05B0\u05DE\u05B4"
    "\u05D9\u05DD\n";

struct Reading {
  std::size_t words = 0;
  std::size_t recordings = 0;
  std::size_t skipped = 0;
  std::size_t peakBytes = 0;  // the most allocated at once beyond what was before
};

// Reads `verses` times `verse` handed over in pieces of about 64 KiB, as a
// file is read (the piece itself is made before the count starts).
Reading readText(std::size_t verses, const std::string& verse = Verse) {
  std::string block;
  while (block.size() < 64 * 1024 - verse.size()) block += verse;
  const std::size_t perBlock = block.size() / verse.size();

  Reading reading;
  const std::size_t before = live.load();
  peak.store(before);
  {
    TextReadingStream stream("S", [&](const TextReadingStream::Part& part) {
      reading.words += part.words->size();
      for (const auto& word : *part.words) reading.recordings += word.files().size();
    });
    stream.onSkipped = [&](const TextWords::SkippedWord&) { ++reading.skipped; };
    std::size_t left = verses;
    while (left > 0) {
      const std::size_t now = std::min(left, perBlock);
      stream.feed(std::string_view(block).substr(0, now * verse.size()));
      left -= now;
    }
    stream.finish();
  }
  reading.peakBytes = peak.load() - before;
  return reading;
}

// The bound whatever the length: a part of the text read at once
// (TextReadingStream::PartBytes and the word that ends it), with its tokens
// and words.
constexpr std::size_t BoundBytes = 1024 * 1024;

TEST(TextMemory, AnyLengthOfTextIsReadInTheMemoryOfOneWord) {
  // Each verse adds the same words and recordings as the second adds to the first.
  const Reading one = readText(1), two = readText(2);
  const std::size_t separators = static_cast<std::size_t>(std::count(Verse.begin(), Verse.end(), ' ') +
                                                          std::count(Verse.begin(), Verse.end(), '\n'));
  ASSERT_EQ(one.words, separators + 1);
  ASSERT_EQ(two.words, 2 * separators + 1);
  ASSERT_GT(one.recordings, 20u);
  const struct {
    const char* size;
    std::size_t bytes;
  } cases[] = {
    {"1 KB", 1000},
    {"1 MB", 1000 * 1000},
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizers take some twenty times as long over the reading rules:
    // their build reads the small texts, which is where they find faults.
    {"100 MB", 100 * 1000 * 1000},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::size_t verses = c.bytes / Verse.size();
    const Reading r = readText(verses);
    // Every word read, with its recordings: the work was done, not skipped.
    EXPECT_EQ(r.words, verses * separators + 1);
    EXPECT_EQ(r.recordings, one.recordings + (verses - 1) * (two.recordings - one.recordings));
    EXPECT_LT(r.peakBytes, BoundBytes) << "at most " << r.peakBytes << " bytes at once";
    std::printf("text of %s: %zu words, at most %zu bytes allocated at once\n", c.size, r.words, r.peakBytes);
  }
  // Ten megabytes without a space (one in the sanitized build): one word, far
  // too long, skipped unread.
#if defined(__SANITIZE_ADDRESS__)
  const Reading endless = readText(500 * 1000, "\u05D0");
#else
  const Reading endless = readText(5 * 1000 * 1000, "\u05D0");
#endif
  EXPECT_EQ(endless.words, 1u);
  EXPECT_EQ(endless.recordings, 0u);
  EXPECT_EQ(endless.skipped, 1u);
  EXPECT_LT(endless.peakBytes, BoundBytes);
}

}  // namespace
}  // namespace lumeno
