/*
 * Turns one learner's progress into line-based text and back. format walks the record and appends
 * line after line to one string; parse splits a text into lines, checks the head line, then hands
 * each further line to a LineReader that checks its fields. The record being filled stays local to
 * parse and is passed on only after the end line and a last trim, so a failure anywhere gives a
 * reason and no record. The two directions mirror each other: a field added or moved in one needs
 * the same change in the other.
 */
#include "content/ProgressRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace lumeno {

namespace {

constexpr std::string_view Magic = "lumeno-progress";
// Bounds a sound record stays far inside; a larger figure is damage.
constexpr long long MaxCount = 1'000'000'000;
constexpr double MaxSeconds = ProgressRecord::MaxSeconds;
constexpr double MaxWordsPerMinute = ProgressRecord::MaxWordsPerMinute;
constexpr std::size_t MaxAnswers = ProgressRecord::MaxAnswers;
constexpr int MaxSlot = ProgressRecord::MaxSlot;

// New entries are appended, so the oldest stand at the front: with 1003 entries the first 3 are
// erased. The size test comes first because the unsigned subtraction would wrap for a shorter
// list.
void trimFront(auto& list) {
  if (list.size() > ProgressRecord::MaxEntries)
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - ProgressRecord::MaxEntries));
}

// Two spaces in a row give an empty field between them, which the readers of numbers, times and
// texts refuse. The result has at least one field even for an empty line, so kind() may read f_[0]
// unchecked. The views point into the caller's text.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = line.find(' ', start);
    out.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return out;
}

// Reads the fields of one line. The first rule a field breaks is kept as
// the damage (the line and why); later reads give zeros and change nothing.
class LineReader {
 public:
  LineReader(std::string_view line, int lineNumber) : f_(fields(line)), line_(lineNumber) {}

  std::string_view kind() const { return f_[0]; }
  std::size_t size() const { return f_.size(); }
  bool damaged() const { return damage_.has_value(); }
  const std::string& damage() const { return *damage_; }

  // Call this or expectExactly before reading fields by index: the readers below do not check i
  // against the number of fields. The result is also false when an earlier rule was already
  // broken.
  bool expectAtLeast(std::size_t n) {
    if (f_.size() < n) fail("too few fields");
    return !damaged();
  }
  bool expectExactly(std::size_t n) {
    if (f_.size() != n) fail(f_.size() < n ? "too few fields" : "too many fields");
    return !damaged();
  }
  // The whole field must be used up, so "12x" is refused although from_chars reads 12 from it. A
  // failed read returns 0 even where low is 1, so a caller must look at damaged() before it uses
  // the value as a lesson number.
  long long integer(std::size_t i, long long low, long long high) {
    const std::string_view s = f_[i];
    long long value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return fail("\"" + std::string(s) + "\" is no whole number");
    if (value < low || value > high) return fail(std::string(s) + " is out of range");
    return value;
  }
  // from_chars also accepts "inf" and "nan". The isfinite test is needed because nan compares
  // false with both bounds and would pass the range check.
  double real(std::size_t i, double low, double high, bool lowIncluded = true) {
    const std::string_view s = f_[i];
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
      return fail("\"" + std::string(s) + "\" is no number");
    if (value < low || value > high || (!lowIncluded && value == low)) return fail(std::string(s) + " is out of range");
    return value;
  }
  std::string time(std::size_t i, bool noneAllowed = false) {
    const std::string_view s = f_[i];
    if (noneAllowed && s == "-") return {};
    if (!ProgressRecord::isTime(s)) fail("\"" + std::string(s) + "\" is no time");
    return std::string(s);
  }
  std::string text(std::size_t i) {
    auto value = ProgressRecord::unescape(f_[i]);
    if (!value) fail("\"" + std::string(f_[i]) + "\" is no text");
    return value.value_or("");
  }
  // Keeps the first damage; returns 0 for the read that found it.
  int fail(const std::string& why) {
    // Later failures often follow from the first one, so the first reason is the one kept for the
    // log.
    if (!damage_) damage_ = "line " + std::to_string(line_) + ": " + why;
    return 0;
  }

 private:
  std::vector<std::string_view> f_;
  int line_;
  std::optional<std::string> damage_;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Takes both letter cases, though escape writes capitals only; -1 marks a character that is no hex
// digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Lesson numbers start at 1 and the array at 0, so lesson 9 is lessons[8]. The check on n keeps n
// - 1 from wrapping when cast to an unsigned index.
ProgressRecord::Lesson* ProgressRecord::lesson(int n) {
  return n >= 1 && n <= LessonCount ? &lessons[static_cast<std::size_t>(n - 1)] : nullptr;
}

const ProgressRecord::Lesson* ProgressRecord::lesson(int n) const {
  return n >= 1 && n <= LessonCount ? &lessons[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Positions 4 and 7 must hold "-", 10 "T" and 13 ":", the other twelve a digit. Only this shape is
// tested, not whether the month or hour exists.
bool ProgressRecord::isTime(std::string_view t) {
  if (t.size() != 16) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const bool ok = i == 4 || i == 7 ? c == '-' : i == 10 ? c == 'T' : i == 13 ? c == ':' : isDigit(c);
    if (!ok) return false;
  }
  return true;
}

// The limit holds for each list of each lesson separately; the readings belong to no lesson and
// share one limit.
void ProgressRecord::trim() {
  for (Lesson& l : lessons) {
    trimFront(l.quizzes);
    trimFront(l.tables);
    trimFront(l.words);
  }
  trimFront(readings);
}

std::string ProgressRecord::escape(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Without the cast, a byte from 0x80 up could be negative where char is signed: it would pass
    // the <= 0x20 test and index Hex out of bounds. As it is, UTF-8 bytes go through unchanged,
    // while a space (0x20) becomes "%20".
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == '%' || c == 0x7F) {
      out += '%';
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> ProgressRecord::unescape(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes that escape would have written as %XX may not stand here raw, so a stray control
    // character counts as a bad text.
    if (c <= 0x20 || c == 0x7F) return std::nullopt;
    if (c != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: in "%25" at i = 0 the last index needed is 2, below
    // the size 3, and the result is 2 * 16 + 5 = 37, the "%" itself. "%2" is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string ProgressRecord::format() const {
  // Written field by field into one string: a long record is a few hundred
  // kilobytes, written after every change.
  std::string out;
  // A rough size for reserve: each quiz counts as its answers plus 8 for its other fields, at 6
  // bytes apiece. A quiz with 10 answers adds 18 * 6 = 108 bytes. A low estimate costs only a
  // reallocation.
  std::size_t answers = 0;
  for (const Lesson& l : lessons)
    for (const QuizRun& q : l.quizzes) answers += q.answerSeconds.size() + 8;
  out.reserve(256 + answers * 6);
  // For a double, to_chars gives the shortest text that reads back as the same value, whatever the
  // locale. 64 characters hold any int or double written this way, so the result's error code is
  // not looked at.
  const auto put = [&out](auto value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
  };
  const auto putWhen = [&out](const std::string& time) { out += time.empty() ? std::string_view("-") : time; };
  out += Magic;
  out += ' ';
  put(FormatVersion);
  out += '\n';
  // An empty name gets no line, since unescape refuses an empty field and the file could not be
  // read back.
  if (!learner.empty()) {
    out += "learner ";
    out += escape(learner);
    out += '\n';
  }
  for (int n = 1; n <= LessonCount; ++n) {
    const Lesson& l = *lesson(n);
    // An untouched lesson needs no line: parse starts from a default record, which already holds
    // the same values.
    if (l.untouched()) continue;
    out += "lesson ";
    put(n);
    out += l.finished ? " 1 " : " 0 ";
    put(l.opened);
    out += ' ';
    put(l.finishes);
    out += ' ';
    putWhen(l.lastOpened);
    out += '\n';
    for (const QuizRun& q : l.quizzes) {
      out += "quiz ";
      put(n);
      out += ' ';
      putWhen(q.when);
      out += ' ';
      put(q.seconds);
      out += ' ';
      put(q.wrongAnswers);
      for (const double a : q.answerSeconds) {
        out += ' ';
        put(a);
      }
      out += '\n';
    }
    // A table line carries no lesson number; parse files it under lesson 2.
    for (const TableRun& t : l.tables) {
      out += "table ";
      putWhen(t.when);
      out += ' ';
      put(t.seconds);
      out += '\n';
    }
    for (const BuiltWord& w : l.words) {
      out += "word ";
      put(n);
      out += ' ';
      putWhen(w.when);
      out += ' ';
      put(w.tries);
      out += ' ';
      out += escape(w.word);
      out += '\n';
    }
  }
  for (const auto& [psalm, slots] : found) {
    // A psalm without cells is left out because parse wants at least one cell after the number.
    if (slots.empty()) continue;
    out += "found ";
    put(psalm);
    for (const int s : slots) {
      out += ' ';
      put(s);
    }
    out += '\n';
  }
  for (const TimedReading& r : readings) {
    out += "reading ";
    putWhen(r.when);
    out += ' ';
    put(r.wordsPerMinute);
    out += ' ';
    out += escape(r.textId);
    out += '\n';
  }
  out += "end\n";
  return out;
}

std::vector<std::string_view> ProgressRecord::lines(std::string_view text) {
  std::vector<std::string_view> out;
  // A final "\n" moves start to text.size() and ends the loop, so "a\r\nb\n" gives "a" and "b". An
  // empty line in the middle is kept, which keeps line numbers right.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// The outcome is Damaged from the start, so an early return has to set only why. The version is
// stored as soon as it is known, and a Newer result carries it too.
ProgressParse ProgressRecord::parse(std::string_view text) {
  ProgressParse parsed;
  const std::vector<std::string_view> lines = ProgressRecord::lines(text);
  if (lines.empty() || (lines.size() == 1 && lines[0].empty())) {
    parsed.why = "it is empty";
    return parsed;
  }
  const auto head = fields(lines[0]);
  if (head.size() != 2 || head[0] != Magic) {
    parsed.why = "line 1: it is no progress record";
    return parsed;
  }
  long long version = 0;
  const auto [end, error] = std::from_chars(head[1].data(), head[1].data() + head[1].size(), version);
  if (head[1].empty() || error != std::errc() || end != head[1].data() + head[1].size() || version < 1 ||
      version > std::numeric_limits<int>::max()) {
    parsed.why = "line 1: \"" + std::string(head[1]) + "\" is no version";
    return parsed;
  }
  parsed.version = static_cast<int>(version);
  if (version > FormatVersion) {
    parsed.outcome = ProgressParse::Outcome::Newer;
    parsed.why = "a later version of the app wrote it (format " + std::to_string(version) + ", this one reads up to " +
                 std::to_string(FormatVersion) + ")";
    return parsed;
  }

  // Filled line by line and dropped on the first damage, so half-read values never reach the
  // caller.
  ProgressRecord record;
  std::set<int> lessonsSeen;
  bool ended = false, seenLearner = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    LineReader f(lines[i], lineNumber);
    if (ended) {
      // A file ends with a line break after "end"; nothing may follow.
      if (i + 1 == lines.size() && lines[i].empty()) break;
      f.fail("text after the end");
    } else if (f.kind() == "learner") {
      if (parsed.version < 2) f.fail("a format 1 record names no learner");
      if (!f.damaged() && seenLearner) f.fail("two learners");
      // expectExactly is false after either failure above, so the name is taken only from a sound
      // line.
      if (f.expectExactly(2)) record.learner = f.text(1);
      seenLearner = true;
    } else if (f.kind() == "end") {
      f.expectExactly(1);
      ended = true;
    } else if (f.kind() == "lesson") {
      if (f.expectExactly(6)) {
        const int n = static_cast<int>(f.integer(1, 1, LessonCount));
        // insert reports false for a number already in the set. A quiz, table or word line does
        // not need its lesson line before it.
        if (!f.damaged() && !lessonsSeen.insert(n).second) f.fail("lesson " + std::to_string(n) + " twice");
        // After a failed read n may be 0, for which lesson(n) is nullptr.
        if (!f.damaged()) {
          Lesson& l = *record.lesson(n);
          l.finished = f.integer(2, 0, 1) == 1;
          l.opened = static_cast<int>(f.integer(3, 0, MaxCount));
          l.finishes = static_cast<int>(f.integer(4, 0, MaxCount));
          l.lastOpened = f.time(5, true);
        }
      }
    } else if (f.kind() == "quiz") {
      if (f.expectAtLeast(5)) {
        const int n = static_cast<int>(f.integer(1, 1, LessonCount));
        if (!f.damaged() && !hasQuiz(n)) f.fail("lesson " + std::to_string(n) + " has no quiz");
        if (f.size() - 5 > MaxAnswers) f.fail("too many answers");
        QuizRun q;
        q.when = f.time(2);
        q.seconds = f.real(3, 0, MaxSeconds);
        q.wrongAnswers = static_cast<int>(f.integer(4, 0, MaxCount));
        for (std::size_t a = 5; a < f.size(); ++a) q.answerSeconds.push_back(f.real(a, 0, MaxSeconds));
        if (!f.damaged()) record.lesson(n)->quizzes.push_back(std::move(q));
      }
    } else if (f.kind() == "table") {
      if (f.expectExactly(3)) {
        // Braces evaluate their parts from left to right, so a bad time is reported before bad
        // seconds.
        TableRun t{f.time(1), f.real(2, 0, MaxSeconds)};
        if (!f.damaged()) record.lesson(2)->tables.push_back(std::move(t));
      }
    } else if (f.kind() == "word") {
      if (f.expectExactly(5)) {
        const int n = static_cast<int>(f.integer(1, 1, LessonCount));
        if (!f.damaged() && !hasWords(n)) f.fail("lesson " + std::to_string(n) + " builds no words");
        BuiltWord w;
        w.when = f.time(2);
        w.tries = static_cast<int>(f.integer(3, 1, MaxCount));
        w.word = f.text(4);
        if (!f.damaged()) record.lesson(n)->words.push_back(std::move(w));
      }
    } else if (f.kind() == "found") {
      if (f.expectAtLeast(3)) {
        const int psalm = static_cast<int>(f.integer(1, 0, 1000));
        if (!f.damaged() && !isPsalm(psalm)) f.fail("there is no psalm " + std::to_string(psalm));
        if (!f.damaged() && record.found.count(psalm)) f.fail("psalm " + std::to_string(psalm) + " twice");
        std::vector<int> slots;
        for (std::size_t s = 2; s < f.size() && !f.damaged(); ++s) {
          const int slot = static_cast<int>(f.integer(s, 0, MaxSlot));
          // Each cell must be greater than the one before, which also rules out doubles: "0 3 5"
          // passes, "0 3 3" fails because 3 <= 3.
          if (!slots.empty() && slot <= slots.back()) f.fail("the cells are not in ascending order");
          slots.push_back(slot);
        }
        if (!f.damaged()) record.found[psalm] = std::move(slots);
      }
    } else if (f.kind() == "reading") {
      if (f.expectExactly(4)) {
        TimedReading r;
        r.when = f.time(1);
        // The last argument shuts out 0 itself: a reading speed must be above it.
        r.wordsPerMinute = f.real(2, 0, MaxWordsPerMinute, false);
        r.textId = f.text(3);
        if (!f.damaged()) record.readings.push_back(std::move(r));
      }
    } else {
      f.fail("unknown line \"" + std::string(f.kind()) + "\"");
    }
    if (f.damaged()) {
      parsed.why = f.damage();
      return parsed;
    }
  }
  // The end line is written last, so its absence shows that the tail is gone, even when every line
  // present is sound.
  if (!ended) {
    parsed.why = "it has no end line: it was cut short";
    return parsed;
  }
  // A file may list more entries than are kept; that is no damage, and the oldest are dropped
  // here.
  record.trim();
  parsed.outcome = ProgressParse::Outcome::Read;
  parsed.record = std::move(record);
  return parsed;
}

}  // namespace lumeno
