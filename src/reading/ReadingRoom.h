#pragma once
// ReadingRoom: scene 12, the menu's tenth place. A page of pointed Hebrew,
// from the built-in library or the learner's own text (typed or pasted),
// read aloud by the app's own speech engine in the chosen reading, syllable
// by syllable, each syllable lit while its recording sounds.
//
//   top:    home, the library ("Texts"), the learner's own text ("My text"),
//           the text's title and source
//   middle: the page (ReadingPage), which scrolls by dragging or the arrow
//           keys; a press on a word reads it, a press held on it shows why
//           it is read as it is (ReadingNotes, as the command-line reader
//           gives them)
//   bottom: a line of notices (what was changed or cannot be read, or the
//           timed reading's figure), then play or pause, the word before and
//           after, the pace, the marks (sounded sheva and qamats read o) and
//           timed reading
//
// Timed reading: the learner reads aloud and taps the page (or presses
// Space) as each word is done; the page then shows words a minute, marks the
// words that took much longer, and the figure goes into the learner's
// progress record. Keys: Space plays or pauses (taps in timed reading), the
// left and right arrows go to the word after and before (the text runs right
// to left), up and down scroll, Escape closes a panel.
//
// The scene draws nothing in 3D; its controls and page are laid out in
// window pixels (not the lessons' stretched layer) so that text stays sharp
// and reflows at every size. The text shown, the marks and the pace last
// across visits; a visit starts at the top of the page, silent.
//
// With the trace "reading" on (LUMENO_TRACE), the scene logs, as lines of
// JSON after "reading: ", where it draws its controls and the words in view
// at each layout, each syllable lit, a pause, the text shown, a why panel
// and a timed reading's result: what end-to-end walks aim at and check.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/Globals.h"
#include "display/InputField.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "reading/PageText.h"
#include "reading/ReadingPage.h"
#include "reading/ReadingSession.h"
#include "reading/TimedReading.h"
#include "render/RenderedScene.h"
#include "speech/SoundsManager.h"
#include "ui/SoundEffects.h"
#include "ui/TextButton.h"
#include "ui/UserInterface.h"

namespace lumeno {

class ReadingRoom : public render::RenderedScene {
 public:
  static constexpr int SceneNumber = 12;
  // A press held this long (frames) on a word shows why it reads as it does.
  static constexpr long HoldFrames = 36;
  // A press that moves this far (pixels) scrolls the page instead.
  static constexpr double DragPixels = 10;
  // The letters' size at 800 x 480 (a letter's body is about 0.55 of it),
  // and how much more it may grow in a larger window.
  static constexpr double LetterSize = 52;
  static constexpr double MaxGrowth = 1.25;

  // `globals` outlives the scene.
  explicit ReadingRoom(Globals& globals);
  ~ReadingRoom() override;

  // ---- What the controls do ----
  // Shows text `index` of the library (ReadingLibrary::builtIn()).
  void showLibraryText(std::size_t index);
  // Shows the learner's own text, prepared and read.
  void showOwnText(std::string_view raw);
  void openLibrary();
  void openOwnText();
  // The clipboard's text into the own-text field.
  void pasteClipboard();
  void closePanels();
  void playOrPause();
  void wordBefore();
  void wordAfter();
  void togglePace();
  void toggleMarking();
  void startTimedReading();
  void stopTimedReading();
  // In timed reading: the word being read is done.
  void tap();
  // The why panel of a word, next to it.
  void showWhy(std::size_t word);
  void onHome();

  // Lays the controls and the page out for a window of this size.
  void layoutFor(int width, int height);

  // An id for the progress record: "psalm121", "shema", or "own".
  static std::string textId(const std::string& title);

  Globals& globals;
  UserInterface comp;
  SoundsManager speech;
  ReadingSession session;
  TimedReading timed;

  std::shared_ptr<Shape> backdrop;
  std::shared_ptr<ReadingPage> page;
  std::shared_ptr<TextField> title, source, notice;
  // The library: a panel of the kit's text buttons, one a text, in the
  // 800 x 480 layout's pixels, scaled with the window.
  std::shared_ptr<Container> libraryPanel;
  std::shared_ptr<Shape> libraryBack;
  std::vector<std::shared_ptr<TextButton>> libraryRows;
  std::shared_ptr<Shape> ownPanel;
  std::shared_ptr<TextField> ownLabel;
  std::shared_ptr<InputField> ownInput;
  std::shared_ptr<Shape> whyPanel;
  std::shared_ptr<TextField> whyText;

  // What lasts across visits: the text shown (a library text, or the
  // learner's own), the marks and the pace.
  std::size_t libraryIndex = 0;
  bool ownShown = false;
  std::string ownText;
  bool marking = false;

  const std::shared_ptr<PageText>& pageText() const { return pageText_; }
  const std::string& status() const { return status_; }

 protected:
  void onShown() override;
  void onFrame() override;
  void onCleanUp() override;

 private:
  void buildPanels();
  void wire(const UserInterface::Control& control, std::function<void()> action);
  void show(const UserInterface::Control& control, bool shown);
  void readPage();
  void syncPage();
  void setStatus(std::string status);
  void refreshNotice();
  void onPagePress(Event& event);
  void onPointerMove(Event& event);
  void onPointerReleased(Event& event);
  void onKey();
  void layoutLibrary();
  void layoutOwnPanel();
  void traceLayout() const;
  void trace(const std::string& json) const;

  SoundEffects sounds_;
  std::shared_ptr<PageText> pageText_;
  std::string readDialect_;  // the dialect pageText_ was read in
  std::string pageTitle_, pageSource_;
  std::string status_;
  int width_ = 800, height_ = 480;
  double k_ = 1;  // the window's size against 800 x 480

  // The press on the page, until its release.
  bool pressing_ = false, dragging_ = false, whyShown_ = false;
  Point pressPoint_;
  std::optional<std::size_t> pressWord_;
  long pressFrame_ = 0;
  double pressScroll_ = 0;
  long frames_ = 0;
  std::optional<ReadingSession::Lit> shownLit_;

  struct Attached {
    std::weak_ptr<DisplayObject> control;
    ListenerId id;
  };
  std::vector<Attached> listeners_;
};

}  // namespace lumeno
