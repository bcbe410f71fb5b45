/*
 * Runs the reading room: it picks a text, has it read, plays it, and turns presses and keys into
 * actions. readPage() is where a text enters, and it gives one PageText to both the session, which
 * plays it, and the page, which draws it. The session reports back through onChange to syncPage(),
 * which moves the lit syllable and swaps play and pause. onFrame() counts frames_, the clock for
 * timed reading and for a long press. layoutFor() places everything from the window's size, and
 * onShown() must run on each visit, as it attaches the stage listeners.
 */
#include "reading/ReadingRoom.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/ReadingLibrary.h"
#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/Window.h"
#include "ui/KitColours.h"

namespace lumeno {

namespace {

using Json = nlohmann::ordered_json;

// Sizes in the 800 x 480 layout (scaled by the window's size against it).
constexpr double TopBar = 56;
constexpr double BottomBar = 60;
constexpr double NoticeHeight = 40;
constexpr double PillScale = 0.4;  // a 300 x 110 picture shows 120 x 44
constexpr double HomeScale = 0.26;
constexpr double PillGap = 8;

constexpr std::uint32_t BarColour = 0x1B2A4A;
constexpr std::uint32_t PanelColour = 0xFFF7E6;
constexpr std::uint32_t PanelBorder = 0x1B2A4A;
// The library's rows, in layout pixels.
constexpr double LibraryRowWidth = 380, LibraryRowHeight = 32, LibraryRowGap = 6, LibraryPad = 14;
constexpr std::uint32_t NoticeInk = 0x3A4D73;

TextFormat format(double size, std::uint32_t colour, bool bold = false, TextAlign align = TextAlign::Left,
                  std::string font = "Arial") {
  TextFormat f;
  f.font = std::move(font);
  f.size = size;
  f.color = colour;
  f.bold = bold;
  f.align = align;
  return f;
}

// The format, place and size are set later, by layoutFor(), layoutOwnPanel() or showWhy().
std::shared_ptr<TextField> label(platform::TextRasterizer& text, const std::string& name) {
  auto field = std::make_shared<TextField>(text);
  field->setName(name);
  field->setSelectable(false);
  field->setMouseEnabled(false);
  return field;
}

// The four numbers are x, y, width and height, each rounded by itself, so their sum can miss the
// rounded right edge by one: x 10.4 and width 20.4 give 10 and 20, though the edge at 30.8 rounds
// to 31.
Json box(const Rect& r) { return Json::array({std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)}); }

}  // namespace

// Children are added from back to front: backdrop, page, fields, controls, then the panels, which
// must cover the rest. The first text is shown last because readPage() needs the page, the fields
// and, through layoutFor(), the controls and panels.
ReadingRoom::ReadingRoom(Globals& g)
    : RenderedScene(g.platform, render::SceneRenderer::Content::ClearOnly),
      globals(g),
      comp(g.platform),
      speech(g.platform.sound, g.dialect),
      session(speech, g.dialect),
      sounds_(g.platform.sound) {
  setName("ReadingRoom");
  platform::TextRasterizer& text = g.platform.text;

  backdrop = std::make_shared<Shape>();
  backdrop->setName("readingBackdrop");
  addChild(backdrop);
  page = std::make_shared<ReadingPage>(text);
  addChild(page);

  title = label(text, "readingTitle");
  source = label(text, "readingSource");
  notice = label(text, "readingNotice");
  for (const auto& field : {title, source, notice}) addChild(field);
  notice->setMultiline(true);
  notice->setWordWrap(true);

  for (const auto& control : {comp[Ui::HomeMenu_Btn], comp[Ui::ReadTexts_Btn], comp[Ui::ReadOwn_Btn], comp[Ui::ReadPlay_Btn],
                              comp[Ui::ReadPause_Btn], comp[Ui::ReadBefore_Btn], comp[Ui::ReadAfter_Btn], comp[Ui::ReadSlow_Btn],
                              comp[Ui::ReadNormal_Btn], comp[Ui::ReadMarksOn_Btn], comp[Ui::ReadMarksOff_Btn], comp[Ui::ReadTimed_Btn],
                              comp[Ui::ReadStop_Btn]})
    addChild(control);
  wire(comp[Ui::HomeMenu_Btn], [this] { onHome(); });
  wire(comp[Ui::ReadTexts_Btn], [this] { openLibrary(); });
  wire(comp[Ui::ReadOwn_Btn], [this] { openOwnText(); });
  wire(comp[Ui::ReadPlay_Btn], [this] { playOrPause(); });
  wire(comp[Ui::ReadPause_Btn], [this] { playOrPause(); });
  wire(comp[Ui::ReadBefore_Btn], [this] { wordBefore(); });
  wire(comp[Ui::ReadAfter_Btn], [this] { wordAfter(); });
  wire(comp[Ui::ReadSlow_Btn], [this] { togglePace(); });
  wire(comp[Ui::ReadNormal_Btn], [this] { togglePace(); });
  wire(comp[Ui::ReadMarksOn_Btn], [this] { toggleMarking(); });
  wire(comp[Ui::ReadMarksOff_Btn], [this] { toggleMarking(); });
  wire(comp[Ui::ReadTimed_Btn], [this] { startTimedReading(); });
  wire(comp[Ui::ReadStop_Btn], [this] { stopTimedReading(); });

  buildPanels();

  page->addListener(EventType::Press, [this](Event& e) { onPagePress(e); });
  session.onChange = [this] { syncPage(); };
  showLibraryText(0);
}

ReadingRoom::~ReadingRoom() {
  // Cleared first, so that the session cannot call syncPage() on a room being taken apart. The
  // listeners also capture this room, so they are removed from controls that may outlive it; the
  // weak references skip those already gone.
  session.onChange = nullptr;
  for (const Attached& a : listeners_)
    if (auto control = a.control.lock()) control->removeListener(a.id);
}

void ReadingRoom::wire(const UserInterface::Control& control, std::function<void()> action) {
  // Every control here is a tab stop, as the lessons' are: the keyboard
  // reaches the library, the own text, the pace, the marks and timed reading
  // (the room's own keys do only play, the words before and after, scrolling).
  control->setTabStop(true);
  // The kit's own feedback for those of its list (home); the others grow,
  // shrink and click the same way here, back to the scale they were placed at.
  const bool kitFeedback = control == comp[Ui::HomeMenu_Btn];
  // A plain pointer on purpose of ownership: the listeners are stored in the control itself, and a
  // shared pointer inside them would keep it alive for good.
  Container* c = control.get();
  const auto add = [&](EventType type, DisplayObject::Listener listener) {
    listeners_.push_back({control, control->addListener(type, std::move(listener))});
  };
  if (!kitFeedback) {
    add(EventType::RollOver, [this, c](Event&) {
      UserInterface::growInsideWindow(*c, UserInterface::RollOverGrowth);
      sounds_.play(std::string(UserInterface::RollOverSound));
    });
    add(EventType::Press, [this, c](Event&) {
      c->setScaleX(c->scaleX() * UserInterface::PressShrink);
      c->setScaleY(c->scaleY() * UserInterface::PressShrink);
      sounds_.play(std::string(UserInterface::PressSound));
    });
    // Sets the placed scale outright instead of undoing the growth and the shrinking, which
    // multiply. k_ is read when the event comes, so it is right after a resize: at k_ 1.5 the
    // control returns to 0.6. Controls wired here, home apart, must therefore be placed at
    // PillScale.
    add(EventType::RollOut, [this, c](Event&) { c->setScale(PillScale * k_); });
    add(EventType::Release, [this, c](Event&) { c->setScale(PillScale * k_); });
  }
  // Keeps the press from reaching the stage listener of onShown(), which closes the panels; a
  // button inside a panel would otherwise close it before its click.
  add(EventType::Press, [](Event& e) { e.consume(); });
  add(EventType::Click, [action = std::move(action)](Event& e) {
    e.consume();
    action();
  });
}

void ReadingRoom::show(const UserInterface::Control& control, bool shown) { control->setVisible(shown); }

// The panels are built once and stay hidden until opened. The library and the own-text panel
// consume presses, so one on their background does not count as a press outside. The why panel has
// no such listener.
void ReadingRoom::buildPanels() {
  platform::TextRasterizer& text = globals.platform.text;
  libraryPanel = std::make_shared<Container>();
  libraryPanel->setName("libraryPanel");
  libraryBack = std::make_shared<Shape>();
  libraryBack->setName("libraryBack");
  libraryPanel->addChild(libraryBack);
  listeners_.push_back({libraryBack, libraryBack->addListener(EventType::Press, [](Event& e) { e.consume(); })});
  const auto& texts = ReadingLibrary::builtIn();
  // Row i stands for text i of the library, and libraryRows keeps that order; layoutLibrary()
  // relies on it to frame the row of the text shown.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto row = std::make_shared<TextButton>(globals.platform, texts[i].title, LibraryRowWidth, LibraryRowHeight,
                                            kit::Violet);
    row->setName("libraryRow" + std::to_string(i));
    row->setPosition(LibraryPad, LibraryPad + i * (LibraryRowHeight + LibraryRowGap));
    row->onClick = [this, i] {
      showLibraryText(i);
      closePanels();
    };
    listeners_.push_back({row, row->addListener(EventType::Press, [](Event& e) { e.consume(); })});
    libraryPanel->addChild(row);
    libraryRows.push_back(row);
  }
  libraryPanel->setVisible(false);
  addChild(libraryPanel);

  ownPanel = std::make_shared<Shape>();
  ownPanel->setName("ownPanel");
  ownLabel = label(text, "ownLabel");
  ownLabel->setText("Type or paste pointed Hebrew, in any order of its marks:");
  ownInput = std::make_shared<InputField>(text);
  ownInput->setName("ownInput");
  ownInput->setMultiline(true);
  ownInput->setWordWrap(true);
  ownInput->setBackground(0xFFFFFF);
  ownInput->setBorder(PanelBorder);
  ownInput->setMaxBytes(PageText::MaxBytes);
  ownPanel->addChild(ownLabel);
  ownPanel->addChild(ownInput);
  for (const auto& control : {comp[Ui::ReadPaste_Btn], comp[Ui::ReadThis_Btn], comp[Ui::ReadClose_Btn]}) ownPanel->addChild(control);
  wire(comp[Ui::ReadPaste_Btn], [this] { pasteClipboard(); });
  wire(comp[Ui::ReadThis_Btn], [this] {
    showOwnText(ownInput->text());
    closePanels();
  });
  wire(comp[Ui::ReadClose_Btn], [this] { closePanels(); });
  listeners_.push_back({ownPanel, ownPanel->addListener(EventType::Press, [](Event& e) { e.consume(); })});
  ownPanel->setVisible(false);
  addChild(ownPanel);

  whyPanel = std::make_shared<Shape>();
  whyPanel->setName("whyPanel");
  whyText = label(text, "whyText");
  whyText->setMultiline(true);
  whyText->setWordWrap(true);
  whyPanel->addChild(whyText);
  whyPanel->setVisible(false);
  addChild(whyPanel);
}

// Makes the key under which a library text's timed readings are recorded: ASCII letters in lower
// case and digits, up to the first bracket. "Psalm 23 (part)" becomes "psalm23". Titles that
// differ only in other characters or after the bracket share a key, and a change to this rule
// gives texts new keys.
std::string ReadingRoom::textId(const std::string& title) {
  std::string id;
  for (const char c : title) {
    if (c == '(') break;
    if (c >= 'A' && c <= 'Z') id += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) id += c;
  }
  return id;
}

// ---- The text ----

void ReadingRoom::showLibraryText(std::size_t index) {
  const auto& texts = ReadingLibrary::builtIn();
  // An index past the end changes nothing. That keeps libraryIndex valid for readPage(), which
  // uses it unchecked.
  if (index >= texts.size()) return;
  libraryIndex = index;
  ownShown = false;
  pageTitle_ = texts[index].title;
  pageSource_ = texts[index].source;
  readPage();
}

void ReadingRoom::showOwnText(std::string_view raw) {
  // Kept as typed, not as prepared, so it can be read again in another dialect or edited. Up to
  // 65,536 bytes are held, twice the page's limit; PageText makes the final cut after preparing.
  ownText = std::string(raw.substr(0, std::min(raw.size(), PageText::MaxBytes * 2)));
  ownShown = true;
  pageTitle_ = "My text";
  pageSource_ = "typed or pasted by the learner";
  readPage();
}

void ReadingRoom::readPage() {
  // A timed reading holds word indices of the old text, so it ends before the text changes.
  timed.stop();
  readDialect_ = globals.dialect;
  const std::string raw = ownShown ? ownText : ReadingLibrary::builtIn()[libraryIndex].pageText();
  pageText_ = std::make_shared<PageText>(raw, readDialect_);
  // The session gets a plain pointer, which pageText_ keeps alive. It must be told before the
  // page: until page->setText() the page still shares the old text, so the session's old pointer
  // stays good up to this call.
  session.setText(pageText_.get());
  page->setText(pageText_);
  page->setMarking(marking);
  // Forgotten with the old text, so that the first syllable scrolls its word into view even if it
  // has the same index.
  shownLit_.reset();
  title->setText(pageTitle_);
  source->setText(pageSource_);
  status_.clear();
  refreshNotice();
  layoutFor(width_, height_);
  if (platform::traced("reading")) {
    Json j{{"event", "text"}, {"title", pageTitle_}, {"words", pageText_->words().size()},
           {"readable", pageText_->readableCount()}};
    if (ownShown) j["text"] = pageText_->text();  // the learner's text as prepared
    // The replace handler matters because the learner's text may hold bytes that are not valid
    // UTF-8, on which dump() throws by default.
    trace(j.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

void ReadingRoom::setStatus(std::string status) {
  status_ = std::move(status);
  refreshNotice();
}

// Fills at most two lines. With a status and notices A and B it shows the status and A; without a
// status, A and B. The loop stops as soon as the text holds one line break.
void ReadingRoom::refreshNotice() {
  std::string lines = status_;
  if (pageText_) {
    // The status first, then what was changed or cannot be read.
    for (const std::string& line : pageText_->notices().lines) {
      if (std::count(lines.begin(), lines.end(), '\n') >= 1) break;
      if (!lines.empty()) lines += '\n';
      lines += line;
    }
  }
  notice->setText(lines);
}

// ---- Reading ----

void ReadingRoom::syncPage() {
  // Three cases follow: a lit syllable goes to the page, a silence while playing clears it, and
  // when nothing plays the page keeps what it has, so the syllable left lit by playOrPause() is
  // not wiped.
  const std::optional<ReadingSession::Lit> lit = session.lit();
  if (lit) {
    page->setLit(lit);
    // Scrolls when the word changes, not at each syllable, so the learner can move the page while
    // a long word sounds.
    if (!shownLit_ || shownLit_->word != lit->word) page->showWord(lit->word);
  } else if (session.playing()) {
    page->setLit(std::nullopt);  // the pause between two words
  }
  if (lit != shownLit_ && (lit || session.playing()) && platform::traced("reading")) {
    Json j{{"event", "lit"}};
    if (lit) {
      j["word"] = lit->word;
      j["syllable"] = lit->syllable;
      j["box"] = box(page->syllableBox(lit->word, lit->syllable));
    } else {
      j["word"] = nullptr;
    }
    trace(j.dump());
  }
  // Not cleared in the pause between words: the next syllable is then compared with the last one
  // that sounded.
  if (lit) shownLit_ = lit;
  show(comp[Ui::ReadPlay_Btn], !session.playing());
  show(comp[Ui::ReadPause_Btn], session.playing());
}

void ReadingRoom::playOrPause() {
  closePanels();
  if (session.playing()) {
    // The syllable that sounded stays lit, to show where the reading stopped.
    const std::optional<ReadingSession::Lit> stoppedAt = session.lit();
    // The lit syllable is taken before this call and put back after it, because pausing ends what
    // the session reports as sounding and may run syncPage().
    session.pause();
    page->setLit(stoppedAt);
    shownLit_ = stoppedAt;
    if (platform::traced("reading")) {
      Json j{{"event", "paused"}};
      j["lit"] = stoppedAt ? Json::array({stoppedAt->word, stoppedAt->syllable}) : Json(nullptr);
      trace(j.dump());
    }
    return;
  }
  // Checked after the pause branch: during timed reading sound can be stopped but not started.
  if (timed.running()) return;
  page->setLit(std::nullopt);
  session.play();
}

void ReadingRoom::wordBefore() {
  if (timed.running()) return;
  session.previousWord();
}

void ReadingRoom::wordAfter() {
  if (timed.running()) return;
  session.nextWord();
}

void ReadingRoom::togglePace() {
  // Here slow is the pace being switched to. The button on view names the other pace, so at normal
  // pace a press sets slow and brings up the normal button.
  const bool slow = session.pace() == ReadingSession::Pace::Normal;
  session.setPace(slow ? ReadingSession::Pace::Slow : ReadingSession::Pace::Normal);
  show(comp[Ui::ReadSlow_Btn], !slow);
  show(comp[Ui::ReadNormal_Btn], slow);
  traceLayout();
}

void ReadingRoom::toggleMarking() {
  // The room keeps the setting itself, since readPage() and onShown() apply it again.
  marking = !marking;
  page->setMarking(marking);
  show(comp[Ui::ReadMarksOn_Btn], !marking);
  show(comp[Ui::ReadMarksOff_Btn], marking);
  traceLayout();
}

// ---- Timed reading ----

void ReadingRoom::startTimedReading() {
  closePanels();
  if (!pageText_) return;
  session.pause();
  page->setLit(std::nullopt);
  std::vector<std::size_t> words;
  for (std::size_t w = 0; w < pageText_->words().size(); ++w)
    if (pageText_->words()[w].readable()) words.push_back(w);
  if (words.empty()) {
    setStatus("There is nothing here to read aloud.");
    return;
  }
  // The empty list has returned above, and it must: the lines below use currentWord() without a
  // check. Words that cannot be read are left out, so a tap goes from one readable word to the
  // next.
  timed.start(words, frames_);
  page->setSlowWords({});
  page->setCurrentWord(timed.currentWord());
  page->setScroll(0);
  // From the top, this moves the page only if the first readable word lies further down.
  page->showWord(*timed.currentWord());
  show(comp[Ui::ReadTimed_Btn], false);
  show(comp[Ui::ReadStop_Btn], true);
  setStatus("Read aloud, and tap the page or press Space as you finish each word.");
}

void ReadingRoom::tap() {
  if (!timed.running()) return;
  timed.tap(frames_);
  page->setCurrentWord(timed.currentWord());
  if (timed.currentWord()) page->showWord(*timed.currentWord());
  // The tap on the last word ends the run, and the result is then shown the same way as when the
  // stop button is pressed.
  if (!timed.running()) stopTimedReading();
}

// The one place where a timed reading is scored. readPage(), onHome(), onShown() and onCleanUp()
// call timed.stop() alone, so a reading broken off there shows and records nothing.
void ReadingRoom::stopTimedReading() {
  timed.stop();
  page->setCurrentWord(std::nullopt);
  show(comp[Ui::ReadTimed_Btn], true);
  show(comp[Ui::ReadStop_Btn], false);
  const auto& result = timed.result();
  // Also keeps a reading without a usable rate out of the progress record.
  if (!result || result->wordsPerMinute <= 0) {
    setStatus("Timed reading stopped before a word was finished.");
    return;
  }
  page->setSlowWords(result->slowWords);
  const long wpm = std::lround(result->wordsPerMinute);
  std::string line = std::to_string(wpm) + " words a minute (" + std::to_string(result->words) + " words in " +
                     std::to_string(std::lround(result->seconds)) + " s).";
  if (!result->slowWords.empty())
    line += " " + std::to_string(result->slowWords.size()) +
            (result->slowWords.size() == 1 ? " word took" : " words took") +
            " much longer than the rest: underlined.";
  setStatus(line);
  // The rate is recorded unrounded, while the notice shows 41.6 as 42. The learner's own texts
  // share the one key "own", whatever they contain.
  globals.progress().recordTimedReading(ownShown ? "own" : textId(pageTitle_), result->wordsPerMinute);
  if (platform::traced("reading"))
    trace(Json{{"event", "timed"}, {"wpm", result->wordsPerMinute}, {"words", result->words},
               {"slow", result->slowWords}}.dump());
}

// ---- Panels ----

void ReadingRoom::openLibrary() {
  closePanels();
  session.pause();
  libraryPanel->setVisible(true);
  // layoutFor() passes over a hidden panel, so its size may belong to an earlier window and is
  // worked out again on opening.
  layoutLibrary();
  traceLayout();
}

void ReadingRoom::openOwnText() {
  closePanels();
  session.pause();
  // Puts back the own text last read. Typing that was closed without being read is not in ownText
  // and is replaced here.
  ownInput->setText(ownText);
  ownPanel->setVisible(true);
  layoutOwnPanel();
  if (Stage* s = stage()) s->setFocus(ownInput);
  traceLayout();
}

void ReadingRoom::pasteClipboard() {
  std::string clip = globals.platform.window.clipboardText();
  // Cut by bytes to the page's limit, 32,768. The clipboard then replaces what the field held.
  if (clip.size() > PageText::MaxBytes) clip.resize(PageText::MaxBytes);
  ownInput->setText(clip);
  if (Stage* s = stage()) s->setFocus(ownInput);
}

void ReadingRoom::closePanels() {
  // Noted before the panels are hidden, as it decides where the keyboard goes. With neither open
  // the focus is left alone, so this can be called freely, and without a stage it merely hides the
  // panels.
  const bool own = ownPanel->visible(), library = libraryPanel->visible();
  libraryPanel->setVisible(false);
  ownPanel->setVisible(false);
  whyPanel->setVisible(false);
  Stage* s = stage();
  if (!s) return;
  if (own) s->setFocus(nullptr);
  // The keyboard goes on from the button that opened the panel.
  if (own || library) s->offerFocus(comp[own ? Ui::ReadOwn_Btn : Ui::ReadTexts_Btn].get());
}

void ReadingRoom::showWhy(std::size_t word) {
  if (!pageText_ || word >= pageText_->words().size()) return;
  const PageText::Word& w = pageText_->words()[word];
  std::string lines;
  if (w.unread == PageText::Unread::OtherScript)
    lines = "This word is not in Hebrew letters: the app does not read it.";
  else if (w.unread == PageText::Unread::TooLong)
    lines = "This word is longer than 120 characters: the app does not read it.";
  else if (!w.readable())
    lines = "There is nothing here that the app reads aloud.";
  else if (w.notes.empty())
    lines = "This word is read as it is written, letter by letter.";
  // The fixed sentence, if there is one, comes first and the notes follow. The break goes between
  // lines only, so a word that has just notes does not start with a blank one.
  for (const std::string& note : w.notes) lines += (lines.empty() ? "" : "\n") + note;
  whyText->setText(lines);
  whyText->setFormat(format(std::round(16 * k_), BarColour));
  const double width = std::min(width_ - 20.0, 460 * k_);
  whyText->setWidth(width - 20 * k_);
  // The order counts: the text's height depends on the format and width set above, and the panel's
  // height below depends on this one.
  whyText->setHeight(whyText->textHeight() + 2 * TextField::Gutter);
  whyText->setPosition(10 * k_, 8 * k_);
  whyPanel->clear();
  const double height = whyText->height() + 16 * k_;
  whyPanel->fillRect(0, 0, width, height, PanelColour, 1, Border{2, PanelBorder});
  const Rect at = page->wordBox(word);
  // Centred on the word but kept 10 pixels from the sides. In a window of 800 at k_ 1 the panel is
  // 460 wide; a word centred at 720 asks for 490 and gets 330. As the width is at most width_ -
  // 20, the upper bound never drops below 10, which clamp requires.
  double x = std::clamp(at.x + at.width / 2 - width / 2, 10.0, width_ - width - 10);
  double y = at.bottom() + 6 * k_;
  // Goes above the word when there is no room below it, though not higher than 10 pixels from the
  // top.
  if (y + height > height_ - 10) y = std::max(10.0, at.y - height - 6 * k_);
  whyPanel->setPosition(x, y);
  whyPanel->setVisible(true);
  if (platform::traced("reading"))
    trace(Json{{"event", "why"}, {"word", word}, {"notes", w.notes}, {"box", box(whyPanel->boundsIn(nullptr))}}.dump(
        -1, ' ', false, Json::error_handler_t::replace));
}

void ReadingRoom::onHome() {
  timed.stop();
  session.pause();
  clearListeners();
  if (globals.NavigateScenes) globals.NavigateScenes(0);
}

// ---- The scene ----

void ReadingRoom::onShown() {
  // Each visit starts silent at the top; the text is read again when the
  // reading was switched meanwhile.
  closePanels();
  timed.stop();
  if (readDialect_ != globals.dialect) readPage();
  // Given again even when the text has not changed, so that the session starts afresh on each
  // visit.
  session.setText(pageText_.get());
  page->setLit(std::nullopt);
  page->setCurrentWord(std::nullopt);
  page->setScroll(0);
  shownLit_.reset();
  status_.clear();
  refreshNotice();
  // The buttons are brought into line with the state: timed reading has just been stopped, while
  // the marking and the pace last from one visit to the next.
  show(comp[Ui::ReadTimed_Btn], true);
  show(comp[Ui::ReadStop_Btn], false);
  show(comp[Ui::ReadMarksOn_Btn], !marking);
  show(comp[Ui::ReadMarksOff_Btn], marking);
  const bool slow = session.pace() == ReadingSession::Pace::Slow;
  show(comp[Ui::ReadSlow_Btn], !slow);
  show(comp[Ui::ReadNormal_Btn], slow);
  syncPage();
  listenOnStage(EventType::Resize, [this](Event&) {
    if (Stage* s = stage()) layoutFor(s->stageWidth(), s->stageHeight());
  });
  listenOnStage(EventType::Move, [this](Event& e) { onPointerMove(e); });
  listenOnStage(EventType::PointerReleased, [this](Event& e) { onPointerReleased(e); });
  listenOnStage(EventType::KeyDown, [this](Event&) { onKey(); });
  // Reached by presses nothing else consumed. The page, the buttons and the open panels'
  // backgrounds handle their own.
  listenOnStage(EventType::Press, [this](Event&) { closePanels(); });
  // The window may have changed size while another scene was shown.
  if (Stage* s = stage()) layoutFor(s->stageWidth(), s->stageHeight());
  startFrames();
}

void ReadingRoom::onCleanUp() {
  timed.stop();
  speech.stop();
  // A press still held when the scene goes must not turn its release into a tap later.
  pressing_ = false;
}

void ReadingRoom::onFrame() {
  renderer.onEnterFrame();
  ++frames_;
  // A hold counts once for each press, on a word, without dragging and outside timed reading.
  // whyShown_ stops it from repeating and tells the release to do nothing.
  if (pressing_ && !dragging_ && !whyShown_ && pressWord_ && !timed.running() && frames_ - pressFrame_ >= HoldFrames) {
    whyShown_ = true;
    showWhy(*pressWord_);
  }
}

void ReadingRoom::onPagePress(Event& event) {
  event.consume();
  // Looked up before closing. A press that closes a panel does no more than that: pressing_ stays
  // false, so its move and release are ignored.
  const bool panelOpen = libraryPanel->visible() || ownPanel->visible() || whyPanel->visible();
  closePanels();
  if (panelOpen) return;
  pressing_ = true;
  dragging_ = false;
  whyShown_ = false;
  pressPoint_ = Point{event.stageX, event.stageY};
  pressWord_ = page->wordAt(pressPoint_);
  pressFrame_ = frames_;
  pressScroll_ = page->scroll();
}

void ReadingRoom::onPointerMove(Event& event) {
  if (!pressing_) return;
  const double dy = event.stageY - pressPoint_.y;
  // Once set, dragging_ lasts until the next press, so coming back to the starting point does not
  // play the word.
  if (!dragging_ && std::abs(dy) > DragPixels * k_) dragging_ = true;
  // Measured from where the press began, not from the last move, so steps do not add up errors.
  // Pressed at y 300 with scroll 100 and moved to 260, the page goes to 140.
  if (dragging_) page->setScroll(pressScroll_ - dy);
}

void ReadingRoom::onPointerReleased(Event& event) {
  if (!pressing_) return;
  pressing_ = false;
  if (dragging_) {
    traceLayout();
    return;
  }
  if (whyShown_) return;  // the hold showed why; the release reads nothing
  // In timed reading a release anywhere on the page finishes the current word, whichever word lies
  // under it.
  if (timed.running()) {
    tap();
    return;
  }
  const std::optional<std::size_t> word = page->wordAt(Point{event.stageX, event.stageY});
  // The word must be the one pressed, so sliding off it cancels. It is tested for being set as
  // well, because two empty optionals compare equal.
  if (word && word == pressWord_) session.playWord(*word);
}

void ReadingRoom::onKey() {
  Stage* s = stage();
  if (!s) return;
  using platform::Key;
  switch (s->lastKey().key) {
    case Key::Space:
      if (timed.running())
        tap();
      else
        playOrPause();
      break;
    case Key::Left: wordAfter(); break;  // the text runs right to left
    case Key::Right: wordBefore(); break;
    case Key::Up:
      // Moves by one line; setScroll() stops it at either end.
      page->setScroll(page->scroll() - page->lineStep());
      traceLayout();
      break;
    case Key::Down:
      page->setScroll(page->scroll() + page->lineStep());
      traceLayout();
      break;
    case Key::Escape: closePanels(); break;
    default: break;
  }
}

// ---- Layout ----

void ReadingRoom::layoutFor(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  // The smaller ratio, so the whole layout fits: 1200 x 900 gives 1.5 and 1.875, and 1.5 is used.
  // The sizes of at least 1 above keep it positive.
  k_ = std::min(width_ / 800.0, height_ / 480.0);
  const double k = k_;
  const double top = TopBar * k, bottom = BottomBar * k, noticeHeight = NoticeHeight * k;

  backdrop->clear();
  backdrop->fillRect(0, 0, width_, top, BarColour);
  backdrop->fillRect(0, height_ - bottom - noticeHeight, width_, noticeHeight, 0xEEF3F7);
  backdrop->fillRect(0, height_ - bottom, width_, bottom, BarColour);

  page->setLetterSize(std::max(28.0, std::round(LetterSize * std::min(k, MaxGrowth))));
  // The area lies between the top bar and the notice: at 800 x 480 it runs from 56 to 380, so 480
  // - 56 - 60 - 40 = 324 high. A very low window still gets 1.
  page->setArea(Rect{0, top, static_cast<double>(width_), std::max(1.0, height_ - top - bottom - noticeHeight)});

  // The top bar: home, the library, the own text; the title at the right.
  const auto place = [k](const UserInterface::Control& c, double x, double y, double scale) {
    c->setScale(scale * k);
    c->setPosition(x, y);
  };
  place(comp[Ui::HomeMenu_Btn], 8 * k, 6 * k, HomeScale);
  place(comp[Ui::ReadTexts_Btn], 60 * k, 6 * k, PillScale);
  place(comp[Ui::ReadOwn_Btn], (60 + 120 + PillGap) * k, 6 * k, PillScale);
  // At k 1 this is 324. The second pill ends at 60 + 120 + 8 + 120 = 308, which leaves the title
  // clear of it.
  const double titleLeft = (60 + 240 + 3 * PillGap) * k;
  title->setFormat(format(std::round(20 * k), 0xFFFFFF, true, TextAlign::Right));
  title->setPosition(titleLeft, 4 * k);
  title->setWidth(width_ - titleLeft - 12 * k);
  title->setHeight(26 * k);
  source->setFormat(format(std::round(12 * k), 0xBFE6F2, false, TextAlign::Right));
  source->setPosition(titleLeft, 31 * k);
  source->setWidth(width_ - titleLeft - 12 * k);
  source->setHeight(18 * k);

  notice->setFormat(format(std::round(14 * k), NoticeInk));
  notice->setPosition(12 * k, height_ - bottom - noticeHeight + 2 * k);
  notice->setWidth(width_ - 24 * k);
  notice->setHeight(noticeHeight - 2 * k);

  // The bottom bar: play or pause, the word before and after, the pace, the
  // marks, timed reading; each pair in one place.
  const std::vector<std::vector<UserInterface::Control>> slots = {
      {comp[Ui::ReadPlay_Btn], comp[Ui::ReadPause_Btn]}, {comp[Ui::ReadBefore_Btn]}, {comp[Ui::ReadAfter_Btn]},
      {comp[Ui::ReadSlow_Btn], comp[Ui::ReadNormal_Btn]}, {comp[Ui::ReadMarksOn_Btn], comp[Ui::ReadMarksOff_Btn]},
      {comp[Ui::ReadTimed_Btn], comp[Ui::ReadStop_Btn]}};
  const double pillWidth = 300 * PillScale * k, pillHeight = 110 * PillScale * k, gap = PillGap * k;
  // Six pills of 120 and five gaps of 8 make 760, so in a window of 800 the row starts at 20.
  const double row = slots.size() * pillWidth + (slots.size() - 1) * gap;
  double x = std::max(4 * k, (width_ - row) / 2);
  const double y = height_ - bottom + (bottom - pillHeight) / 2;
  for (const auto& slot : slots) {
    // Both controls of a pair get the same place; the show() calls elsewhere keep one of them
    // visible.
    for (const auto& c : slot) place(c, x, y, PillScale);
    x += pillWidth + gap;
  }

  if (libraryPanel->visible()) layoutLibrary();
  if (ownPanel->visible()) layoutOwnPanel();
  // Its place depends on a word's box, which has just moved, so it is closed and not laid out
  // again.
  if (whyPanel->visible()) whyPanel->setVisible(false);
  traceLayout();
}

void ReadingRoom::layoutLibrary() {
  const double width = LibraryRowWidth + 2 * LibraryPad;
  // There is one gap fewer than there are rows: three rows take 28 + 3 * 38 - 6 = 136.
  const double height = 2 * LibraryPad + libraryRows.size() * (LibraryRowHeight + LibraryRowGap) - LibraryRowGap;
  libraryBack->clear();
  libraryBack->fillRect(0, 0, width, height, PanelColour, 1, Border{2, PanelBorder});
  if (!ownShown && libraryIndex < libraryRows.size()) {
    // A gold frame round the text shown now.
    const double y = LibraryPad + libraryIndex * (LibraryRowHeight + LibraryRowGap);
    libraryBack->fillRoundRect(LibraryPad - 4, y - 4, LibraryRowWidth + 8, LibraryRowHeight + 8,
                               LibraryRowHeight / 2 + 4, kit::Gold);
  }
  // In the window's own pixels the panel is laid out at 800 x 480 and scaled.
  const double k = std::min(k_, std::min((width_ - 20.0) / width, (height_ - 20.0) / height));
  libraryPanel->setScale(k);
  libraryPanel->setPosition((width_ - width * k) / 2, std::max(4.0, (height_ - height * k) / 2));
}

void ReadingRoom::layoutOwnPanel() {
  const double k = k_;
  const double width = std::min(width_ - 20.0, 640 * k), height = std::min(height_ - 20.0, 300 * k);
  ownPanel->clear();
  ownPanel->fillRect(0, 0, width, height, PanelColour, 1, Border{2, PanelBorder});
  ownLabel->setFormat(format(std::round(16 * k), BarColour, true));
  ownLabel->setPosition(14 * k, 10 * k);
  ownLabel->setWidth(width - 28 * k);
  ownLabel->setHeight(22 * k);
  ownInput->setFormat(format(std::round(30 * k), ReadingPage::Ink, false, TextAlign::Right, std::string(platform::PointedFamily)));
  ownInput->setPosition(14 * k, 38 * k);
  ownInput->setWidth(width - 28 * k);
  // The field takes what is left after 38 for the label and 64 for the buttons: 198 of 300 at k 1.
  ownInput->setHeight(height - 38 * k - 64 * k);
  const double pillWidth = 300 * PillScale * k, y = height - 54 * k;
  const auto place = [&](const UserInterface::Control& c, double x) {
    c->setScale(PillScale * k);
    c->setPosition(x, y);
  };
  place(comp[Ui::ReadPaste_Btn], 14 * k);
  // Leaves the usual gap of 8 before the close button: in a panel 640 wide this pill spans 378 to
  // 498 and the next starts at 506.
  place(comp[Ui::ReadThis_Btn], width - 2 * pillWidth - 22 * k);
  place(comp[Ui::ReadClose_Btn], width - pillWidth - 14 * k);
  ownPanel->setPosition((width_ - width) / 2, std::max(4.0, (height_ - height) / 2));
}

// ---- Traces ----

void ReadingRoom::trace(const std::string& json) const { platform::debugLog("reading: " + json); }

void ReadingRoom::traceLayout() const {
  // Besides sparing the work when tracing is off, this skips the layout made in the constructor,
  // when the room is not yet on a stage.
  if (!platform::traced("reading") || !stage()) return;
  Json j{{"event", "layout"}, {"window", {width_, height_}}};
  Json controls = Json::object();
  // A control is listed if it and its parent are visible, so the buttons of a closed own-text
  // panel are left out though their own flag is still on.
  for (const auto& c : {comp[Ui::HomeMenu_Btn], comp[Ui::ReadTexts_Btn], comp[Ui::ReadOwn_Btn], comp[Ui::ReadPlay_Btn], comp[Ui::ReadPause_Btn],
                        comp[Ui::ReadBefore_Btn], comp[Ui::ReadAfter_Btn], comp[Ui::ReadSlow_Btn], comp[Ui::ReadNormal_Btn],
                        comp[Ui::ReadMarksOn_Btn], comp[Ui::ReadMarksOff_Btn], comp[Ui::ReadTimed_Btn], comp[Ui::ReadStop_Btn],
                        comp[Ui::ReadPaste_Btn], comp[Ui::ReadThis_Btn], comp[Ui::ReadClose_Btn]})
    if (c->visible() && (!c->parent() || c->parent()->visible())) controls[c->name()] = box(c->boundsIn(nullptr));
  j["controls"] = controls;
  if (libraryPanel->visible()) {
    Json rows = Json::array();
    for (const auto& r : libraryRows) rows.push_back(box(r->boundsIn(nullptr)));
    j["library"] = rows;
  }
  if (ownPanel->visible()) j["input"] = box(ownInput->boundsIn(nullptr));
  j["area"] = box(page->area());
  j["letterSize"] = page->letterSize();
  j["marking"] = marking;
  Json words = Json::array();
  if (pageText_) {
    const Rect area = page->area();
    for (std::size_t w = 0; w < pageText_->words().size(); ++w) {
      const Rect b = page->wordBox(w);
      // Words scrolled wholly out of the area are skipped; one that is partly in view, or just
      // touches the edge, is listed.
      if (b.bottom() < area.y || b.y > area.bottom()) continue;
      Json word{{"index", w}, {"box", box(b)}};
      Json syllables = Json::array(), marks = Json::array();
      const auto& syl = pageText_->words()[w].syllables;
      for (std::size_t s = 0; s < syl.size(); ++s) {
        syllables.push_back(box(page->syllableBox(w, s)));
        if (syl[s].mark != PageText::Mark::None) {
          const Point c = page->markLabelCentre(w, s);
          marks.push_back({{"syllable", s}, {"kind", syl[s].mark == PageText::Mark::SoundedSheva ? "sheva" : "qamats"},
                           {"label", {std::lround(c.x), std::lround(c.y)}}});
        }
      }
      word["syllables"] = syllables;
      if (!marks.empty()) word["marks"] = marks;
      words.push_back(word);
    }
  }
  j["words"] = words;
  trace(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace lumeno
