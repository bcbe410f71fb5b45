#pragma once
// UserInterface: the kit from which every scene takes its 2D controls. Each
// scene makes a kit of its own, so a control that one scene moves, scales or
// hides does not change in another scene. The kit is never shown itself: the
// scene adds the controls it needs to its own 2D layer, places them and
// attaches its actions.
//
// Every button and panel is a Container (named as in Ui) that holds one
// Image of a picture built into the app (a LazyImage: decoded when first
// drawn, shared by the kits of all scenes). The kit also makes the lesson text
// field and the progress bar, gives 19 buttons a common press feedback, and
// offers a few list and text utilities.
//
// Feedback, on each control of feedbackList(): the pointer entering it
// multiplies both scales by 1.03 (less where the window's edge is nearer:
// growInsideWindow) and plays "sounds/click.mp3"; a press
// multiplies them by 0.95 and plays "sounds/clickerx.mp3"; the pointer
// leaving it or a release over it sets all 19 back to their rest scales. The
// feedback's listeners are the control's first, so they run before any action
// the scene attaches; they never consume an event. These 19 are the kit's
// buttons: they are tab stops (Tab reaches them, Enter and Space press them).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/Container.h"
#include "display/Image.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "display/TextFormat.h"
#include "platform/Services.h"
#include "platform/SystemServices.h"
#include "ui/SoundEffects.h"

namespace lumeno {

// The kit's picture controls by name, in the order of its table: each is a
// Container named as here that holds the Image of one built-in picture.
enum class Ui {
  // The main menu's reading badges ("A", "C"), the label of the Sephardi
  // reading and the switches to each reading.
  dialect1SPR, dialect2SPR, dialect0SPR, ReadAshkenazi_Btn, ReadSephardi_Btn,
  // The title badges of lessons 1 to 9.
  LessonNum01, LessonNum02, LessonNum03, LessonNum04, LessonNum05, LessonNum06, LessonNum07, LessonNum08, LessonNum09,
  // Buttons and panels of the menu and the lessons.
  Quit_Btn, Help_Btn, Ashuri_Btn, Ktav_Btn, snd1_Btn, snd2_Btn, start_quiz_Btn, Hint_Btn, star1_Btn, HomeMenu_Btn,
  Orvel_Btn, progr_Btn, CreditPanel, hint6, SmallScreen, FullScreen, gonextSPR, ReviewLessonSPR, nextLessonSPR,
  song1buttonSPR, song2buttonSPR,
  // The help panels of lessons 1 to 9.
  Help1Panel, Help2Panel, Help3Panel, Help4Panel, Help5Panel, Help6Panel, Help7Panel, Help8Panel, Help9Panel,
  // The alphabet charts of lesson 2, the building lessons' buttons.
  Hint, Hint2, HowItsDone_btn, Erase_btn, Showme_btn,
  // The vowel info panels of lesson 3, drawn unsmoothed.
  Chataf_kamaz_infoSPR, Chataf_patach_infoSPR, Chataf_segol_infoSPR, Chirik_Chaser_infoSPR, Chirik_male_infoSPR,
  Cholam_chaser_infoSPR, Cholam_male_infoSPR, Kamaz_infoSPR, Kubutz_infoSPR, Patach_infoSPR, Segol_infoSPR,
  Shva_infoSPR, Zere_infoSPR, shuruk_infoSPR,
  // The psalms lesson's pictures and its repeat button.
  kotelSPR, plainSPR, say_it_againSPR,
  // The main menu's tenth place, the reading room; and the reading room's
  // own buttons: its library and the learner's own text, play and pause, the
  // word before and after, the pace, the marks, timed reading, and the own
  // text panel's paste, read and close.
  Read_Btn, ReadTexts_Btn, ReadOwn_Btn, ReadPlay_Btn, ReadPause_Btn, ReadBefore_Btn, ReadAfter_Btn, ReadSlow_Btn,
  ReadNormal_Btn, ReadMarksOn_Btn, ReadMarksOff_Btn, ReadTimed_Btn, ReadStop_Btn, ReadPaste_Btn, ReadThis_Btn,
  ReadClose_Btn,
  // The main menu's button to the learner's progress page.
  Progress_Btn,
  Count
};

class UserInterface {
 public:
  using Control = std::shared_ptr<Container>;

  // One row of the kit's control table: the control, its name, the name of
  // its built-in picture (BuiltInPictures::ui), and how the picture is drawn
  // when scaled.
  struct ControlInfo {
    Ui id;
    std::string name;
    std::string picture;
    Smoothing smoothing = Smoothing::Smooth;
  };
  // Every picture control, in the order of Ui.
  static const std::vector<ControlInfo>& controlTable();

  // One entry of the feedback list: a control and the scale it returns to.
  struct FeedbackEntry {
    Control control;
    double restScale = 1;
  };

  // The feedback's growth on roll-over and shrink on press, and its sounds.
  static constexpr double RollOverGrowth = 1.03;
  static constexpr double PressShrink = 0.95;
  static constexpr std::string_view RollOverSound = "sounds/click.mp3";
  static constexpr std::string_view PressSound = "sounds/clickerx.mp3";

  // Builds every control (visible, at scale 1) from the built-in pictures,
  // which platform.images decodes when each is first drawn (once for all
  // kits), and attaches the feedback. Sounds go through
  // platform.sound; ShuffleArray and MixArray take their random numbers and
  // the clock from platform.system. `platform` must outlive the kit.
  explicit UserInterface(platform::Services& platform);
  // Takes the feedback's listeners off the controls, which may outlive the kit.
  ~UserInterface();
  UserInterface(const UserInterface&) = delete;
  UserInterface& operator=(const UserInterface&) = delete;

  // ---- The controls ----
  // The picture control `id` (never nullptr).
  const Control& operator[](Ui id) const { return controls_[static_cast<std::size_t>(id)]; }
  // The progress bar: progressFrame the 400 x 20 green frame (2 pixels wide)
  // round a dark, half-clear track, progressFill the 396 x 16 red fill.
  // Scenes put progressFill 2 pixels right of and below progressFrame; its
  // horizontal scale is the progress, 0 (empty) to 1 (full).
  std::shared_ptr<Shape> progressFrame, progressFill;
  static constexpr std::uint32_t ProgressFrameColour = 0x01CC01;
  static constexpr std::uint32_t ProgressTrack = 0x000000;
  static constexpr double ProgressTrackAlpha = 0.45;
  static constexpr std::uint32_t ProgressFillColour = 0xFF0000;

  // The lesson text field: Format1, sizing itself from the left, several
  // lines with word wrap, 400 pixels wide, not selectable.
  TextFormat Format1;
  std::shared_ptr<TextField> textF;

  // ---- Look-up by computed name ----
  // The control called `name` ("Quit_Btn", "progressFill"); nullptr
  // for any other name.
  std::shared_ptr<DisplayObject> getControl(std::string_view name) const;
  // "Help" + lesson + "Panel": the help panel of lessons 1 to 9 (lessons 6 to
  // 8 pass their own scene number); nullptr for other numbers.
  Control helpPanel(int lesson) const;
  // vowel + "_infoSPR", for a vowel-mark name ("Kamaz"); nullptr when there
  // is no such panel.
  Control vowelInfoPanel(std::string_view vowel) const;
  // Makes the vowel info panels explain the sounds of `dialect` (the reading
  // of the moment): a panel whose mark sounds otherwise in it shows its
  // picture of that reading ("Kamaz_info_A", qamats as o), every other panel
  // its usual one. A panel keeps its size, place and visibility.
  void showReading(std::string_view dialect);
  // The built-in picture of a vowel info panel in `dialect`.
  static std::string infoPicture(std::string_view vowel, std::string_view dialect);

  // ---- Feedback ----
  // Multiplies the control's scale on both axes by `factor` (at least 1) as
  // far as its bounds stay inside the window: a control at the window's edge
  // grows less, or not at all. Off the stage it grows by the whole factor.
  static void growInsideWindow(Container& control, double factor);
  // The 19 controls with the kit's feedback and their rest scales, in order.
  const std::vector<FeedbackEntry>& feedbackList() const { return feedback_; }
  // Sets every control of the feedback list to its rest scale on both axes.
  void resetFeedbackScales();

  // ---- Utilities ----
  // `text` with every occurrence of `search` replaced by `replacement`, left
  // to right and without overlap. An empty `search` changes nothing.
  static std::string searchAndReplace(std::string_view text, std::string_view search, std::string_view replacement);

  // A text field for words that only show (a page's lines, a plot's scale):
  // `format`, sized to its text from the left, taking no pointer and no
  // selection. With `wrapWidth` above 0 it wraps at that width; else it is
  // one line as wide as its text.
  static std::shared_ptr<TextField> makeLabel(platform::TextRasterizer& text, const std::string& words,
                                              const TextFormat& format, double wrapWidth = 0);

  // Records that the learner has met `item` and shows the count on the bar:
  // `item` is appended to `seen` unless it is there already, then progressFill's
  // horizontal scale becomes seen.size() / total. A total below 1 leaves the
  // bar as it is.
  void progressStatus(std::vector<std::string>& seen, const std::string& item, int total);

  // The container's children in display order, bottom first.
  static std::vector<std::shared_ptr<DisplayObject>> getChildrenOf(const Container& container);

  // Shuffles `list` in place, uniformly (Fisher-Yates from the end, one
  // random number per position).
  template <class T>
  void ShuffleArray(std::vector<T>& list);

  // Reorders `list` in place by a chaotic sequence seeded from the clock's
  // seconds field (the logistic map 4x(1 - x) from seconds / 500): step i
  // swaps positions a in [0, i] and b in [i, n - 1]. Entries stay entries of
  // the list. No scene uses it.
  void MixArray(std::vector<std::string>& list);

 private:
  Control makeControl(const ControlInfo& info, platform::ImageDecoder& decoder);
  void attachFeedback(const FeedbackEntry& entry);
  std::size_t randomIndex(std::size_t count);

  std::array<Control, static_cast<std::size_t>(Ui::Count)> controls_;
  platform::SystemServices& system_;
  platform::ImageDecoder& decoder_;
  SoundEffects sounds_;
  std::vector<FeedbackEntry> feedback_;
  struct Attached {
    std::weak_ptr<DisplayObject> control;
    ListenerId id;
  };
  std::vector<Attached> listeners_;
};

template <class T>
void UserInterface::ShuffleArray(std::vector<T>& list) {
  for (std::size_t i = list.size(); i-- > 0;) {
    const std::size_t j = randomIndex(i + 1);
    std::swap(list[j], list[i]);
  }
}

}  // namespace lumeno
