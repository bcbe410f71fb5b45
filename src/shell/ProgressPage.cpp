/*
 * Turns the current learner's record into a page of text lines, marks and plots. open() builds
 * everything under page_ from the record as it stands and then shows it; nothing is updated in
 * place, so a change to the record appears at the next build. The form for a new learner and the
 * reset question sit beside page_ and live as long as the page object, because their callbacks
 * close or rebuild what page_ holds. Closing, by button, by Escape or after adding a learner, goes
 * through close(), which tells the owner through onClosed.
 */
#include "shell/ProgressPage.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/ReadingNorms.h"
#include "platform/Log.h"
#include "ui/KitColours.h"
#include "ui/UserInterface.h"

namespace lumeno {

namespace {

// The columns are worked out to clear the source line at 440: the ninth lesson starts at 58 + 8 *
// 41 = 386 and its row ends at 427, and the third plot ends at 56 + 2 * 126 + 120 = 428. A change
// to a row or step has to keep that.
constexpr double FrameX = 6, FrameY = 4, FrameW = 788, FrameH = 472;
constexpr double BandBottom = 50;
constexpr double ButtonY = 12, ButtonH = 32;
constexpr double LessonsX = 22, LessonsY = 58, LessonsW = 282, LessonRow = 41;
constexpr double PlotsX = 318, PlotW = 462, PlotH = 120, PlotsY = 56, PlotStep = 126;
constexpr double SourceY = 440;

constexpr std::uint32_t LessonColours[9] = {kit::Teal, kit::Sky,   kit::Violet, kit::Coral, kit::Orange,
                                            kit::Green, kit::Teal, kit::Sky,    kit::Violet};

std::shared_ptr<TextField> text(Globals& g, const std::string& s, double x, double y, double size, std::uint32_t colour,
                                bool bold, double width = 0) {
  TextFormat f;
  f.size = size;
  f.bold = bold;
  f.color = colour;
  f.leading = 1;
  auto field = UserInterface::makeLabel(g.platform.text, s, f, width);
  field->setPosition(x, y);
  return field;
}

std::string times(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string oneDecimal(double v) {
  const long tenths = std::lround(v * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
}

int wordCells(const PsalmTable& table) {
  return static_cast<int>(std::count_if(table.slots.begin(), table.slots.end(),
                                        [](int m) { return m != PsalmTable::EmptySlot; }));
}

}  // namespace

const std::array<const char*, 9>& ProgressPage::lessonNames() {
  static const std::array<const char*, 9> names = {"Letters",     "Alphabet order", "Vowel marks",
                                                   "Vowels in words", "Build freely", "Short words",
                                                   "Words",       "Long words",     "Psalms"};
  return names;
}

// The shape is checked before the digits are cut out, since std::stoi throws on text that is no
// number. The month is checked as well because it indexes the table. Going through int drops the
// leading zero of the day: "05" becomes 5.
std::string ProgressPage::dayOf(const std::string& when) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (!ProgressRecord::isTime(when)) return when;
  const int month = std::stoi(when.substr(5, 2)), day = std::stoi(when.substr(8, 2));
  if (month < 1 || month > 12) return when;
  return std::to_string(day) + " " + months[month - 1] + " " + when.substr(0, 4);
}

// Rounds to whole seconds before choosing the form, so 59.6 becomes 60 and reads "1:00", not "60
// s". A negative time counts as 0, and seconds below ten are padded: 725 gives "12:05".
std::string ProgressPage::duration(double seconds) {
  const long s = std::lround(std::max(0.0, seconds));
  if (s < 60) return std::to_string(s) + " s";
  const long m = s / 60, r = s % 60;
  return std::to_string(m) + ":" + (r < 10 ? "0" : "") + std::to_string(r);
}

ProgressPage::ProgressPage(Globals& globals) : globals_(globals) {
  setName("ProgressPage");
  // The word totals come from the built-in psalm tables and do not depend on the learner, so they
  // are counted once here and not at each build.
  const LessonContent lessons = LessonContent::builtIn();
  psalmWords126_ = wordCells(lessons.psalm126);
  psalmWords23_ = wordCells(lessons.psalm23);
  // The page is built anew at each opening and after a reset; the question
  // before a reset stays, since its own button starts the rebuild.
  page_ = std::make_shared<Container>();
  page_->setName("page");
  content->addChild(page_);
  form_ = std::make_shared<AddLearnerForm>(globals_);
  form_->onAdded = [this](int id) {
    // The page closes first, so onClosed has already run when onLearnerAdded is called and the
    // owner can put another panel up at once.
    close();
    if (onLearnerAdded) onLearnerAdded(id);
  };
  content->addChild(form_);
  confirm_ = std::make_shared<ConfirmBox>(globals_.platform);
  content->addChild(confirm_);
  onEscape = [this] { close(); };
  setVisible(false);
}

void ProgressPage::open() {
  // Building comes before the trace below, too: title() follows title_, which is null until the
  // first build().
  build();
  setVisible(true);
  // What the page says, for the walks: its title and each lesson's lines.
  if (platform::traced("progress")) {
    std::string line = "progress: page: " + title();
    for (std::string text : lessonLines()) {
      std::replace(text.begin(), text.end(), '\n', ' ');
      line += " | " + text;
    }
    platform::debugLog(line);
  }
}

// Closes the question and the form as well, so neither is still standing when the page is next
// opened. onClosed comes last, when the page is already hidden; the owner may take it off the
// scene there.
void ProgressPage::close() {
  if (confirm_) confirm_->close();
  if (form_ && form_->isOpen()) form_->close();
  setVisible(false);
  if (onClosed) onClosed();
}

void ProgressPage::build() {
  page_->removeChildren();
  // Stands in when there are no learners, so the page still builds, with every lesson "not yet".
  // The reference below may point at it, so it has to live to the end of this method.
  const ProgressRecord empty;
  const ProgressRecord& record = globals_.learners ? globals_.learners->record() : empty;

  frame_ = std::make_shared<Shape>();
  frame_->setName("frame");
  frame_->fillRoundRect(FrameX, FrameY, FrameW, FrameH, 16, kit::Ink);
  frame_->fillRoundRect(FrameX + 3, FrameY + 3, FrameW - 6, FrameH - 6, 13, kit::Cream);
  // The band is rounded to follow the frame's top corners; the plain rectangle after it covers the
  // band's lowest 16 units, 34 to 50, and so squares its lower corners.
  frame_->fillRoundRect(FrameX + 3, FrameY + 3, FrameW - 6, BandBottom - FrameY - 3, 13, kit::Teal);
  frame_->fillRect(FrameX + 3, BandBottom - 16, FrameW - 6, 16, kit::Teal);
  page_->addChild(frame_);

  std::string title = "Progress";
  if (globals_.learners && (globals_.learners->asksWho() || !globals_.learners->current().name.empty()))
    title += " of " + Learners::shownName(globals_.learners->current());
  title_ = text(globals_, title, 24, 15, 20, 0xFFFFFF, true);
  title_->setName("title");
  // A long name shrinks the title a point at a time from 20 down to 12 until it fits 380 units. It
  // starts at x 24, so it then ends by 404, short of the first button at 414. At 12 the loop stops
  // whether it fits or not.
  for (double size = 19; title_->textWidth() > 380 && size >= 12; --size) {
    TextFormat f = title_->format();
    f.size = size;
    title_->setFormat(f);
  }
  page_->addChild(title_);

  add_ = std::make_shared<TextButton>(globals_.platform, "Add a learner", 150, ButtonH, kit::Violet);
  add_->setName("addLearner");
  add_->setPosition(414, ButtonY);
  add_->onClick = [this] { form_->open(); };
  page_->addChild(add_);
  reset_ = std::make_shared<TextButton>(globals_.platform, "Reset", 100, ButtonH, kit::Coral);
  reset_->setName("reset");
  reset_->setPosition(574, ButtonY);
  reset_->onClick = [this] { askReset(); };
  page_->addChild(reset_);
  close_ = std::make_shared<TextButton>(globals_.platform, "Close", 100, ButtonH, kit::Sky);
  close_->setName("close");
  close_->setPosition(684, ButtonY);
  close_->onClick = [this] { close(); };
  page_->addChild(close_);

  // These add to page_ after the frame, which would otherwise be painted over them.
  buildLessons(record);
  buildPlots(record);

  source_ = text(globals_,
                 "Guides: Kriah fluency standards for beginners in pointed Hebrew (training.kriah.org, 2016): all "
                 "letters named within 50 s (1.6 s a letter), 0.8 s a syllable, 25, 45 and 60 words a minute at the "
                 "end of pre-1A, grade 1 and grade 2. A guide, not a test: the app cannot hear the learner read; it "
                 "times clicks.",
                 LessonsX, SourceY, 10.5, kit::InkSoft, false, FrameW - 2 * (LessonsX - FrameX));
  source_->setName("source");
  page_->addChild(source_);
}

// ---- The lessons ----

std::string ProgressPage::figureOf(int n, const ProgressRecord& record) const {
  // Picks one figure for the lesson, the first case that has something to tell. A lesson without
  // results falls through to the empty string, and buildLessons() then leaves the second line out.
  // `n` must be a lesson the record knows, since the pointer is followed unchecked.
  const ProgressRecord::Lesson& l = *record.lesson(n);
  if (ProgressRecord::hasQuiz(n) && !l.quizzes.empty()) {
    double best = l.quizzes.front().seconds;
    for (const auto& q : l.quizzes) best = std::min(best, q.seconds);
    std::string s = times(static_cast<int>(l.quizzes.size()), "quiz", "quizzes") + ", best " + duration(best);
    // Lesson 4 shows its count and best time without the letter guide; for the others the answers
    // of the latest quiz are counted against it, not those of the best one.
    if (n != 4) {
      const auto& last = l.quizzes.back().answerSeconds;
      s += "; last: " + std::to_string(ReadingNorms::answersWithinLetterGuide(last)) + " of " +
           std::to_string(last.size()) + " within 1.6 s";
    }
    return s;
  }
  if (n == 2 && !l.tables.empty()) {
    double best = l.tables.front().seconds;
    for (const auto& t : l.tables) best = std::min(best, t.seconds);
    return times(static_cast<int>(l.tables.size()), "table", "tables") + ", best " + duration(best);
  }
  if (ProgressRecord::hasWords(n) && !l.words.empty()) {
    // The average is taken over words, not builds: words that took 1, 2 and 4 tries give 7 / 3,
    // shown as "2.3 tries a word". The check above for an empty list also keeps the division from
    // being by zero.
    const int tries = std::accumulate(l.words.begin(), l.words.end(), 0,
                                      [](int sum, const ProgressRecord::BuiltWord& w) { return sum + w.tries; });
    return times(static_cast<int>(l.words.size()), "word", "words") + " built, " +
           oneDecimal(static_cast<double>(tries) / static_cast<double>(l.words.size())) + " tries a word";
  }
  if (n == 9) {
    // Looks the psalm up with find(), as the record is const and a psalm with no words found may
    // have no entry; that counts as 0.
    const auto count = [&](int psalm) {
      const auto it = record.found.find(psalm);
      return it == record.found.end() ? 0 : static_cast<int>(it->second.size());
    };
    if (count(126) + count(23) == 0) return "";
    return "words found: Psalm 126 " + std::to_string(count(126)) + " of " + std::to_string(psalmWords126_) +
           ", Psalm 23 " + std::to_string(count(23)) + " of " + std::to_string(psalmWords23_);
  }
  if (n == 5 && l.finished) return "rows built and read aloud";
  return "";
}

void ProgressPage::buildLessons(const ProgressRecord& record) {
  lessons_ = std::make_shared<Container>();
  lessons_->setName("lessons");
  // One shape carries the marks of all nine lessons. It is not a TextField, so lessonLines()
  // passes over it.
  auto marks = std::make_shared<Shape>();
  marks->setMouseEnabled(false);
  lessons_->addChild(marks);
  for (int n = 1; n <= ProgressRecord::LessonCount; ++n) {
    const ProgressRecord::Lesson& l = *record.lesson(n);
    const double y = LessonsY + (n - 1) * LessonRow;
    // The state in words, and in a mark that is more than a colour: a full
    // disc when done, a ring when begun, a faint dot when not yet.
    const char* state = l.finished ? "done" : l.opened > 0 ? "begun" : "not yet";
    const std::uint32_t colour = LessonColours[n - 1];
    if (l.finished) {
      marks->fillDisc(LessonsX + 6, y + 8, 7, colour);
    } else if (l.opened > 0) {
      // The ring is a disc of radius 7 with a cream one of radius 4 on top, which leaves a rim 3
      // wide. The inner colour has to match the frame's, or the hole would show.
      marks->fillDisc(LessonsX + 6, y + 8, 7, colour);
      marks->fillDisc(LessonsX + 6, y + 8, 4, kit::Cream);
    } else {
      marks->fillDisc(LessonsX + 6, y + 8, 3, kit::Faint);
    }
    auto head = text(globals_, std::to_string(n) + "  " + lessonNames()[static_cast<std::size_t>(n - 1)] + ": " + state,
                     LessonsX + 18, y, 13, kit::Ink, true);
    lessons_->addChild(head);
    std::string detail = l.opened == 0
                             ? "not opened yet"
                             : "opened " + times(l.opened, "time", "times") + ", last on " + dayOf(l.lastOpened);
    // A single finish is already told by "done" in the heading, so the count appears from the
    // second on.
    if (l.finishes > 1) detail += ", done " + times(l.finishes, "time", "times");
    const std::string figure = figureOf(n, record);
    if (!figure.empty()) detail += "\n" + figure;
    lessons_->addChild(text(globals_, detail, LessonsX + 18, y + 16, 10.5, kit::InkSoft, false, LessonsW - 18));
  }
  page_->addChild(lessons_);
}

// Reads the text back from the fields on the page, in the order buildLessons() added them:
// heading, then detail, for each lesson. A detail with a figure holds a line break, which open()
// turns into a space for its one-line trace. Before the first build the list is empty.
std::vector<std::string> ProgressPage::lessonLines() const {
  std::vector<std::string> out;
  if (!lessons_) return out;
  for (const auto& child : lessons_->children())
    if (const auto* field = dynamic_cast<const TextField*>(child.get())) out.push_back(field->text());
  return out;
}

// ---- The plots ----

void ProgressPage::buildPlots(const ProgressRecord& record) {
  // `value` gives an optional number for a quiz, and a quiz without one is left out. A plot can
  // therefore have fewer points than the record has quizzes.
  const auto quizzes = [&](int n, auto value) {
    std::vector<double> out;
    for (const auto& q : record.lesson(n)->quizzes)
      if (const auto v = value(q)) out.push_back(*v);
    return out;
  };
  const auto typical = [](const ProgressRecord::QuizRun& q) { return ReadingNorms::typical(q.answerSeconds); };
  const auto minutes = [](const ProgressRecord::QuizRun& q) { return std::optional<double>(q.seconds / 60); };

  ProgressPlot::Figure finding;
  finding.title = "Finding letters and vowel marks";
  finding.unit = "s";
  finding.series = {{"letters (lesson 1)", kit::Teal, quizzes(1, typical)},
                    {"vowel marks (lesson 3)", kit::Violet, quizzes(3, typical)}};
  finding.guides = {{ReadingNorms::LetterSeconds, "1.6 s guide"}};
  finding.note = "Typical seconds from the end of each spoken question to the right click, one point a quiz. "
                 "The line is a guide, not a test.";
  finding.empty = "No quiz yet: the quizzes of lessons 1 and 3 are timed here.";

  ProgressPlot::Figure whole;
  whole.title = "Whole quizzes and tables, lessons 1 to 4";
  whole.unit = "min";
  std::vector<double> tables;
  // Seconds become minutes, as for the quizzes, so that tables and quizzes share one scale: 90 s
  // is drawn at 1.5.
  for (const auto& t : record.lesson(2)->tables) tables.push_back(t.seconds / 60);
  whole.series = {{"1", kit::Teal, quizzes(1, minutes)},
                  {"2 (tables)", kit::Sky, tables},
                  {"3", kit::Violet, quizzes(3, minutes)},
                  {"4", kit::Coral, quizzes(4, minutes)}};
  whole.note = "Minutes for each whole quiz or table, the app's own speaking included: no published norm fits "
               "these, so compare the learner with themselves.";
  whole.empty = "No quiz or table finished yet.";

  ProgressPlot::Figure reading;
  reading.title = "Timed reading";
  reading.unit = "/min";
  std::vector<double> paces;
  for (const auto& r : record.readings) paces.push_back(r.wordsPerMinute);
  reading.series = {{"words a minute", kit::Green, paces}};
  // The guide lines are taken from the norms' own table, so their number and labels follow it; the
  // note below names the three grades in words and has to be kept in step by hand.
  for (const auto& pace : ReadingNorms::paces())
    reading.guides.push_back({pace.wordsPerMinute, pace.endOf});
  reading.note = "Words a minute as the learner marks each word read aloud in the reading room. The lines are "
                 "the end of pre-1A, grade 1 and grade 2: a guide, not a test.";
  reading.empty = "No timed reading yet: the reading room keeps them here.";

  // Takes the member by reference and puts a new plot in it, replacing the one from the last
  // build. Rows 0, 1 and 2 land at y 56, 182 and 308.
  const auto place = [&](std::shared_ptr<ProgressPlot>& plot, const ProgressPlot::Figure& figure, int row,
                         const char* name) {
    plot = std::make_shared<ProgressPlot>(globals_.platform.text, PlotW, PlotH);
    plot->setName(name);
    plot->setMouseEnabled(false);
    plot->setPosition(PlotsX, PlotsY + row * PlotStep);
    plot->show(figure);
    page_->addChild(plot);
  };
  place(finding_, finding, 0, "findingPlot");
  place(times_, whole, 1, "timesPlot");
  place(reading_, reading, 2, "readingPlot");
}

// ---- Reset ----

void ProgressPage::askReset() {
  // Without a name the question says "this learner"; the title may use shownName() instead.
  const std::string who = globals_.learners && !globals_.learners->current().name.empty()
                              ? globals_.learners->current().name
                              : "this learner";
  confirm_->ask("Forget everything " + who + " has done? Every lesson starts afresh; this cannot be undone.",
                "Reset", "Keep it", [this] {
                  // The record is cleared before the rebuild, which reads it again and so shows
                  // the fresh state while the page stays open. Nothing happens to the record until
                  // this callback runs.
                  if (globals_.learners) globals_.learners->progress().reset();
                  build();
                });
}

}  // namespace lumeno
