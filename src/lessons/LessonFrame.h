#pragma once
// LessonFrame: what every lesson shares around its board. It places the
// lesson's controls into its 2D layer from the lesson's own table and wires
// the toolbar: help and credit panels, background music, letter style, the
// full-screen view, the maker's link, home, next lesson and the
// end-of-lesson panel; it closes the open panels on every press that no
// control consumes; and it runs the lesson's clean-up once however the lesson
// is left.
//
// The lesson's scene class owns the frame and calls it at four moments:
//   onEntry()     each time the lesson is shown (resets the visit, starts the music)
//   afterBuild()  after every build of its board (re-applies the full-screen
//                 view and the letter style the learner chose last)
//   closePanels() at a press on its board, before anything is picked
//   cleanUp()     from its onCleanUp (the scene's teardown has run)
//
// Keys: Tab, Enter and Space reach the controls the frame wires as they reach
// every tab stop (Stage). Every other key that reaches the scene goes first
// to the lesson's one hook (onKey); what the lesson leaves, the frame does:
// the arrows, Home and End move the cursor over the lesson's stops on its
// board (keyStops; the cursor then has the keyboard, no control keeps the
// focus), Escape closes the open panels, else ends the full-screen view,
// else goes home. The cursor's stop is ringed as a focused control is, while
// no control has the focus and nothing covers the board (a panel, the
// end-of-lesson panel); a press of the pointer puts the cursor away.
// A lesson adds its own teardown with addCleanup() and its own overlays
// (closed with the panels) with addOverlay().
//
// Actions that need the board (letter style, the full-screen camera) only
// change state while there is no board yet (before the GPU context, or after
// it failed); the next build uses that state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "board/BlockFactory.h"
#include "lessons/KeyCursor.h"
#include "content/Globals.h"
#include "content/ProgressSink.h"
#include "display/Container.h"
#include "display/DisplayObject.h"
#include "platform/Sound.h"
#include "render/RenderedScene.h"
#include "ui/UserInterface.h"

namespace lumeno {

// One control of a lesson's layer: where it goes in the 800 by 480 layout,
// at what scale (or size) and whether it shows at first.
struct ControlRow {
  std::shared_ptr<DisplayObject> control;
  Point position;
  double scaleX = 1, scaleY = 1;
  // When above 0, the control is stretched to this size instead of scaled.
  double width = 0, height = 0;
  bool shown = true;

  static ControlRow scaled(std::shared_ptr<DisplayObject> control, double scale, Point at, bool shown = true);
  static ControlRow scaled(std::shared_ptr<DisplayObject> control, double sx, double sy, Point at,
                           bool shown = true);
  static ControlRow sized(std::shared_ptr<DisplayObject> control, double width, double height, Point at,
                          bool shown = true);
};

class LessonFrame {
 public:
  // The layout the control positions are given in.
  static constexpr double LayoutWidth = 800;
  static constexpr double LayoutHeight = 480;
  // The help panel (its picture is 1000 x 760) stands below every lesson's
  // title badge (the lowest ends at 91) and left of the help button (at 735),
  // above the progress bar (at 455), in the middle of the layout.
  static constexpr double HelpPanelWidth = 464;
  static constexpr double HelpPanelHeight = HelpPanelWidth * 760 / 1000;
  static constexpr Point HelpPanelAt{(LayoutWidth - HelpPanelWidth) / 2, 96};
  // The music loops this often: for as long as the lesson is shown.
  static constexpr int MusicLoops = 9999;
  // The dark banner a lesson text stands on where the board behind it is too
  // light for the text's colour to be read (white text: 15:1, the kit's
  // light blue: 8.6:1).
  static constexpr std::uint32_t TextBanner = 0x10284A;

  struct Options {
    int lesson = 1;                      // the help panel is "Help" + lesson + "Panel"
    int nextScene = 0;                   // where nextLessonSPR leads
    std::string music = "sounds/s.mp3";  // the background music
    double fullScreenForward = 6;        // how far the full-screen view moves in
    double fullScreenLeft = 0.3;         // and to the left (a negative value: to the right)
    double fullScreenDown = 0.2;         // and down
    std::size_t firstStyledObject = 1;   // the style switch leaves the objects before it alone
  };

  // `globals`, `scene`, `comp` and `blocks` belong to the lesson and outlive
  // the frame. Adds the layer's hidden layout frame (0, 0, 800, 480), so the
  // layer stretches the layout itself to the fitted view.
  LessonFrame(Globals& globals, render::RenderedScene& scene, UserInterface& comp, board::BlockFactory& blocks,
              Options options);
  ~LessonFrame();
  LessonFrame(const LessonFrame&) = delete;
  LessonFrame& operator=(const LessonFrame&) = delete;

  // The rows that every lesson that has them lays out alike: the toolbar,
  // the progress bar, the panels and the end-of-lesson panel with its two
  // buttons. A lesson's table names those it has, in its own order, among
  // its own rows.
  enum class Row {
    Help,            // Help_Btn: opens the lesson's help panel
    BlockLetters,    // Ashuri_Btn: the block-letter style
    ScriptLetters,   // Ktav_Btn: the script-letter style
    MusicOn,         // snd1_Btn: shown while the music plays (hidden at first)
    MusicOff,        // snd2_Btn: shown while it does not
    Credits,         // star1_Btn: opens the credit panel
    Home,            // HomeMenu_Btn: the main menu
    MakerLink,       // Orvel_Btn: the maker's site
    FullScreen,      // FullScreen: the full-screen view
    ProgressLabel,   // progr_Btn
    ProgressFrame,   // progressFrame
    ProgressFill,    // progressFill, empty at first
    CreditPanel,     // hidden at first
    HelpPanel,       // the lesson's help panel (helpPanel()), hidden at first
    EndPanel,        // gonextSPR: the end-of-lesson panel, hidden at first
    Review,          // ReviewLessonSPR, on the end-of-lesson panel
    NextLesson,      // nextLessonSPR, on the end-of-lesson panel
  };
  ControlRow row(Row which) const;
  // One entry of a lesson's table: a row of the lesson's own, or a common
  // row by its name.
  using TableRow = std::variant<ControlRow, Row>;

  // Adds the rows to the layer in this order (a later one on top) and wires
  // the frame's own controls among them. The text field, the title badges
  // and the progress bar do not take the pointer.
  void addControls(const std::vector<TableRow>& rows);
  // Closed together with the panels by every press that no control consumes,
  // and when the help or the credit panel opens (they would cover each other).
  void addOverlay(std::shared_ptr<DisplayObject> overlay);
  // Left as it is by the full-screen view (the lesson's question, which must
  // stay readable for as long as it is asked).
  void keepInFullScreen(std::shared_ptr<DisplayObject> control);
  // Runs at every clean-up, after the frame's own steps, in the order added.
  void addCleanup(std::function<void()> step);

  // What ReviewLessonSPR does (the lesson's review or quiz restart).
  std::function<void()> onReview;
  // How the lesson shows a letter style; the default gives every object
  // from firstStyledObject on the picture of its name in that style.
  std::function<void(board::LetterStyle)> applyStyle;
  // ---- Keys on the board ----
  // The stops of the arrow keys as the lesson has them now (its blocks, or
  // places of its board); none: the arrows do nothing.
  std::function<std::vector<KeyStop>()> keyStops;
  // The lesson's keys, asked first about every key that reaches the scene
  // (Escape too): true when the lesson used it. `at` is the cursor's stop.
  std::function<bool(const platform::KeyEvent& key, const std::optional<KeyStop>& at)> onKey;
  // Moves the cursor as an arrow key, Home or End does; true when it moved.
  bool moveCursor(platform::Key key);
  // The cursor's stop now; nullopt when it has none.
  std::optional<KeyStop> keyStop() const;
  // Puts the cursor on `stop` / takes it away (it starts near there again).
  void setKeyStop(const KeyStop& stop);
  void clearKeyStop() { cursor_.clear(); }
  // Where the cursor's ring goes in the window now (nullopt: no ring).
  std::optional<Rect> keyRing() const;

  // Right after the full-screen view has hidden the controls, and right
  // before it restores them (the building lessons move their erase button).
  std::function<void()> onFullScreenStarted;
  std::function<void()> onFullScreenEnding;

  // ---- The four moments ----
  void onEntry();
  void afterBuild();
  void closePanels();
  void cleanUp();

  // ---- Actions ----
  // The music toggle: on (snd1_Btn shown) stops it; off starts it from the
  // beginning, looping. Either way it is the learner's choice from then on.
  void PlayBackGroundMusic();
  // A new goal (a quiz start or restart, a review, a psalm switch): the music
  // as the learner left it. Chosen on (every visit starts so), it starts again
  // from the beginning, also when the end of the last goal silenced it;
  // chosen off, it stays off.
  void restartMusic();
  void ScriptLetters();
  void NormalLetters();
  void fullScreen();
  void smallScreen();
  void showHelp();
  void showCredit();
  // Escape: closes the panels and overlays when one is shown, else ends the
  // full-screen view, else leaves for the main menu.
  void escape();
  // True while the credit panel, the help panel or an overlay shows.
  bool panelShown() const;
  void OrvelLinkFunc();
  // The clean-up, then the main menu / the next lesson.
  void onHome();
  void nextLesson();
  // The goal is reached: the music stops for the praise (its buttons show it
  // off; the learner's choice is kept for the next goal) and the
  // end-of-lesson panel with its two buttons shows.
  void showEndOfLesson();
  void hideEndOfLesson();
  // The lesson text field (the kit's textF), once placed: written at
  // `scale`, or smaller where its longest line would reach `rightEdge`
  // (layout pixels: the title badge), so that it never runs under it. Its
  // lines break only at the text's own line breaks.
  void fitText(double scale, double rightEdge);
  // From now on the text field shows its text on `colour`, a banner as large
  // as its lines (none while it is empty).
  void setTextBanner(std::uint32_t colour);
  void showText(const std::string& text);

  // Shows or hides a control of the layer. During the full-screen view the
  // state is what the view restores, and a hidden control is hidden at once
  // (the view may show the end-of-lesson panel or a lesson's overlay).
  void setShown(const std::shared_ptr<DisplayObject>& control, bool shown);

  // ---- State ----
  // The letter style shown: the learner's last choice, in any lesson.
  bool ScriptMode() const { return globals_.scriptLetters; }
  std::vector<bool> BtnArrayState;  // the controls' visibility saved by the full-screen view
  std::shared_ptr<platform::Sound> BGsnd;
  std::shared_ptr<platform::SoundChannel> BGsndChannel;
  bool isFullScreen() const { return fullScreen_; }
  // What the lesson tells the record of the learner learning now; the frame
  // itself reports each visit (onEntry).
  ProgressSink& progress() const { return globals_.progress(); }
  int lesson() const { return options_.lesson; }
  bool musicIsOn() const;
  UserInterface::Control helpPanel() const { return helpPanel_; }
  const Options& options() const { return options_; }

 private:
  void wire(const std::shared_ptr<DisplayObject>& control);
  // A key that reached the scene; true when it was used.
  bool onKeyDown(const platform::KeyEvent& key);
  // Puts the cursor's ring on the stage (or takes it away), every frame.
  void showKeyRing();
  void onControl(const UserInterface::Control& control, EventType type, std::function<void()> action,
                 bool consume = true);
  void setStyle(board::LetterStyle style);
  void startMusic();
  void stopMusic();
  void setMusicButtons(bool on);
  void shiftCamera(bool in);
  void endViewWithoutCamera();
  bool boardExists() const;
  bool keptInView(const DisplayObject& control) const;

  Globals& globals_;
  render::RenderedScene& scene_;
  UserInterface& comp_;
  board::BlockFactory& blocks_;
  Options options_;
  UserInterface::Control helpPanel_;
  std::vector<std::shared_ptr<DisplayObject>> overlays_;
  std::vector<std::shared_ptr<DisplayObject>> keptInFullScreen_;
  std::vector<std::function<void()>> cleanups_;
  struct Attached {
    std::weak_ptr<DisplayObject> control;
    ListenerId id;
  };
  std::vector<Attached> listeners_;
  ListenerId scenePress_ = 0;
  bool musicOn_ = false;
  // The learner's choice: on at every entry, changed only by the toggle.
  bool musicWanted_ = true;
  bool fullScreen_ = false;
  bool cameraShifted_ = false;
  double textScale_ = 1;
  double textRightEdge_ = 0;  // 0: no limit
  std::optional<std::uint32_t> textBanner_;
  KeyCursor cursor_;
};

}  // namespace lumeno
