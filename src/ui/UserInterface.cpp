/*
 * Builds a scene's set of picture controls from one table, wires the shared pointer feedback to
 * some of them, and supplies small helpers for labels, lists and the progress bar. The constructor
 * makes the controls first, because the feedback step looks them up by id. From then on the
 * pointer's events drive the scales: roll-over and press multiply the current scale, while
 * roll-out and release write the rest scales back, which keeps the factors from piling up.
 * Look-ups by name walk the same table, and showReading swaps the pictures inside the vowel panels
 * without replacing the panels.
 */
#include "ui/UserInterface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "display/Stage.h"
#include "pictures/BuiltInPictures.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "ui/LazyImage.h"

namespace lumeno {

// The table is built once, on the first call, and shared by all kits. Each Ui value before Count
// needs a row here: the constructor fills `controls_` by id, and an id without a row would leave a
// null control. For the vowel panels the picture must be the name without "SPR", since showReading
// derives it that way.
const std::vector<UserInterface::ControlInfo>& UserInterface::controlTable() {
  constexpr Smoothing Pixelated = Smoothing::Pixelated;
  static const std::vector<ControlInfo> table = {
      {Ui::dialect1SPR, "dialect1SPR", "dialect1"},
      {Ui::dialect2SPR, "dialect2SPR", "dialect2"},
      {Ui::dialect0SPR, "dialect0SPR", "dialect0"},
      {Ui::ReadAshkenazi_Btn, "ReadAshkenazi_Btn", "readA"},
      {Ui::ReadSephardi_Btn, "ReadSephardi_Btn", "readS"},
      {Ui::LessonNum01, "LessonNum01", "Lesson1"},
      {Ui::LessonNum02, "LessonNum02", "Lesson2"},
      {Ui::LessonNum03, "LessonNum03", "Lesson3"},
      {Ui::LessonNum04, "LessonNum04", "Lesson4"},
      {Ui::LessonNum05, "LessonNum05", "Lesson5"},
      {Ui::LessonNum06, "LessonNum06", "Lesson6"},
      {Ui::LessonNum07, "LessonNum07", "Lesson7"},
      {Ui::LessonNum08, "LessonNum08", "Lesson8"},
      {Ui::LessonNum09, "LessonNum09", "Lesson9"},
      {Ui::Quit_Btn, "Quit_Btn", "Exit"},
      {Ui::Help_Btn, "Help_Btn", "Question"},
      {Ui::Ashuri_Btn, "Ashuri_Btn", "Type00"},
      {Ui::Ktav_Btn, "Ktav_Btn", "Type01"},
      {Ui::snd1_Btn, "snd1_Btn", "sound1"},
      {Ui::snd2_Btn, "snd2_Btn", "sound2"},
      {Ui::start_quiz_Btn, "start_quiz_Btn", "s_quiz"},
      {Ui::Hint_Btn, "Hint_Btn", "glance"},
      {Ui::star1_Btn, "star1_Btn", "str1"},
      {Ui::HomeMenu_Btn, "HomeMenu_Btn", "home"},
      {Ui::Orvel_Btn, "Orvel_Btn", "OrvelLogo"},
      {Ui::progr_Btn, "progr_Btn", "progress1"},
      {Ui::CreditPanel, "CreditPanel", "creditImg"},
      {Ui::hint6, "hint6", "Hint6"},
      {Ui::SmallScreen, "SmallScreen", "SmallScreenImg"},
      {Ui::FullScreen, "FullScreen", "FullScreenImg"},
      {Ui::gonextSPR, "gonextSPR", "gonext"},
      {Ui::ReviewLessonSPR, "ReviewLessonSPR", "ReviewLesson"},
      {Ui::nextLessonSPR, "nextLessonSPR", "nextLesson"},
      {Ui::song1buttonSPR, "song1buttonSPR", "song1button"},
      {Ui::song2buttonSPR, "song2buttonSPR", "song2button"},
      {Ui::Help1Panel, "Help1Panel", "HelpImg1"},
      {Ui::Help2Panel, "Help2Panel", "HelpImg2"},
      {Ui::Help3Panel, "Help3Panel", "HelpImg3"},
      {Ui::Help4Panel, "Help4Panel", "HelpImg4"},
      {Ui::Help5Panel, "Help5Panel", "HelpImg5"},
      {Ui::Help6Panel, "Help6Panel", "HelpImg6"},
      {Ui::Help7Panel, "Help7Panel", "HelpImg7"},
      {Ui::Help8Panel, "Help8Panel", "HelpImg8"},
      {Ui::Help9Panel, "Help9Panel", "HelpImg9"},
      {Ui::Hint, "Hint", "hint"},
      {Ui::Hint2, "Hint2", "hint2"},
      {Ui::HowItsDone_btn, "HowItsDone_btn", "hwoitsdone"},
      {Ui::Erase_btn, "Erase_btn", "clear_all"},
      {Ui::Showme_btn, "Showme_btn", "showme"},
      {Ui::Chataf_kamaz_infoSPR, "Chataf_kamaz_infoSPR", "Chataf_kamaz_info", Pixelated},
      {Ui::Chataf_patach_infoSPR, "Chataf_patach_infoSPR", "Chataf_patach_info", Pixelated},
      {Ui::Chataf_segol_infoSPR, "Chataf_segol_infoSPR", "Chataf_segol_info", Pixelated},
      {Ui::Chirik_Chaser_infoSPR, "Chirik_Chaser_infoSPR", "Chirik_Chaser_info", Pixelated},
      {Ui::Chirik_male_infoSPR, "Chirik_male_infoSPR", "Chirik_male_info", Pixelated},
      {Ui::Cholam_chaser_infoSPR, "Cholam_chaser_infoSPR", "Cholam_chaser_info", Pixelated},
      {Ui::Cholam_male_infoSPR, "Cholam_male_infoSPR", "Cholam_male_info", Pixelated},
      {Ui::Kamaz_infoSPR, "Kamaz_infoSPR", "Kamaz_info", Pixelated},
      {Ui::Kubutz_infoSPR, "Kubutz_infoSPR", "Kubutz_info", Pixelated},
      {Ui::Patach_infoSPR, "Patach_infoSPR", "Patach_info", Pixelated},
      {Ui::Segol_infoSPR, "Segol_infoSPR", "Segol_info", Pixelated},
      {Ui::Shva_infoSPR, "Shva_infoSPR", "Shva_info", Pixelated},
      {Ui::Zere_infoSPR, "Zere_infoSPR", "Zere_info", Pixelated},
      {Ui::shuruk_infoSPR, "shuruk_infoSPR", "shuruk_info", Pixelated},
      {Ui::kotelSPR, "kotelSPR", "kotel"},
      {Ui::plainSPR, "plainSPR", "plain"},
      {Ui::say_it_againSPR, "say_it_againSPR", "say_it_again"},
      {Ui::Read_Btn, "Read_Btn", "Read"},
      {Ui::ReadTexts_Btn, "ReadTexts_Btn", "readTexts"},
      {Ui::ReadOwn_Btn, "ReadOwn_Btn", "readOwn"},
      {Ui::ReadPlay_Btn, "ReadPlay_Btn", "readPlay"},
      {Ui::ReadPause_Btn, "ReadPause_Btn", "readPause"},
      {Ui::ReadBefore_Btn, "ReadBefore_Btn", "readBefore"},
      {Ui::ReadAfter_Btn, "ReadAfter_Btn", "readAfter"},
      {Ui::ReadSlow_Btn, "ReadSlow_Btn", "readSlow"},
      {Ui::ReadNormal_Btn, "ReadNormal_Btn", "readNormal"},
      {Ui::ReadMarksOn_Btn, "ReadMarksOn_Btn", "readMarksOn"},
      {Ui::ReadMarksOff_Btn, "ReadMarksOff_Btn", "readMarksOff"},
      {Ui::ReadTimed_Btn, "ReadTimed_Btn", "readTimed"},
      {Ui::ReadStop_Btn, "ReadStop_Btn", "readStop"},
      {Ui::ReadPaste_Btn, "ReadPaste_Btn", "readPaste"},
      {Ui::ReadThis_Btn, "ReadThis_Btn", "readThis"},
      {Ui::ReadClose_Btn, "ReadClose_Btn", "readClose"},
      {Ui::Progress_Btn, "Progress_Btn", "progressPage"},
  };
  return table;
}

namespace {

// The feedback list: the controls with the kit's feedback, with the scales
// at which the scenes place them, in this order.
struct FeedbackRow {
  Ui id;
  // This must equal the scale the scene gives the control. A reset triggered by one control writes
  // these values to the whole list, so a differing scale would jump as soon as the pointer left
  // some other button.
  double restScale;
};
const std::vector<FeedbackRow>& feedbackRows() {
  static const std::vector<FeedbackRow> table = {
      {Ui::Quit_Btn, 0.3},         {Ui::Help_Btn, 0.24},        {Ui::Ashuri_Btn, 0.18},
      {Ui::Ktav_Btn, 0.18},        {Ui::snd1_Btn, 0.39},        {Ui::snd2_Btn, 0.39},
      {Ui::start_quiz_Btn, 0.39},  {Ui::HomeMenu_Btn, 0.26},    {Ui::Orvel_Btn, 0.25},
      {Ui::star1_Btn, 0.19},       {Ui::ReviewLessonSPR, 0.39}, {Ui::nextLessonSPR, 0.39},
      {Ui::Hint_Btn, 0.39},        {Ui::HowItsDone_btn, 0.39},  {Ui::Erase_btn, 0.39},
      {Ui::hint6, 0.3},            {Ui::song1buttonSPR, 0.32},  {Ui::song2buttonSPR, 0.32},
      {Ui::say_it_againSPR, 0.39},
  };
  return table;
}

}  // namespace

UserInterface::UserInterface(platform::Services& platform)
    : system_(platform.system), decoder_(platform.images), sounds_(platform.sound) {
  for (const ControlInfo& info : controlTable())
    controls_[static_cast<std::size_t>(info.id)] = makeControl(info, platform.images);

  progressFrame = std::make_shared<Shape>();
  progressFrame->setName("progressFrame");
  // An empty track in a green frame: the bar reads as empty until it fills.
  progressFrame->fillRect(0, 0, 400, 20, ProgressTrack, ProgressTrackAlpha);
  // The border is 2 wide, so the fill drawn below measures 400 - 2 * 2 by 20 - 2 * 2, which is 396
  // by 16.
  progressFrame->strokeRect(0, 0, 400, 20, Border{2, ProgressFrameColour});
  progressFill = std::make_shared<Shape>();
  progressFill->setName("progressFill");
  // Drawn once at full length from x 0, so that its horizontal scale alone sets the progress and
  // the left end stays put.
  progressFill->fillRect(0, 0, 396, 16, ProgressFillColour);

  Format1.font = "Arial";
  Format1.bold = true;
  Format1.size = 24;
  Format1.leading = 5;
  Format1.color = 0xA1C8FF;
  textF = std::make_shared<TextField>(platform.text);
  textF->setName("textF");
  textF->setFormat(Format1);
  textF->setAutoSize(AutoSize::Left);
  textF->setMultiline(true);
  textF->setWordWrap(true);
  textF->setSelectable(false);
  textF->setWidth(400);

  for (const FeedbackRow& row : feedbackRows()) {
    // The buttons: the keyboard's focus reaches them too.
    (*this)[row.id]->setTabStop(true);
    feedback_.push_back(FeedbackEntry{(*this)[row.id], row.restScale});
    // The reference into `feedback_` is needed only during this call. attachFeedback keeps its own
    // pointers to the control, so a later push_back may move the entries.
    attachFeedback(feedback_.back());
  }
}

// The feedback listeners capture this kit, so a control that a scene still holds must lose them
// before the kit goes. Controls already destroyed fail to lock and are skipped.
UserInterface::~UserInterface() {
  for (const Attached& a : listeners_)
    if (auto control = a.control.lock()) control->removeListener(a.id);
}

UserInterface::Control UserInterface::makeControl(const ControlInfo& info, platform::ImageDecoder& decoder) {
  auto control = std::make_shared<Container>();
  control->setName(info.name);
  // A picture that is not built in is said once by BuiltInPictures.
  const auto png = BuiltInPictures::ui(info.picture);
  auto image = std::make_shared<LazyImage>(png, decoder, info.smoothing);
  // The image carries its picture's name so that showReading can tell which picture a panel is
  // showing.
  image->setName(info.picture);
  control->addChild(std::move(image));
  return control;
}

void UserInterface::attachFeedback(const FeedbackEntry& entry) {
  // The listeners hold a plain pointer because they are stored on the control itself; a shared
  // pointer there would make the control keep itself alive.
  Container* control = entry.control.get();
  const auto add = [&](EventType type, DisplayObject::Listener listener) {
    listeners_.push_back(Attached{entry.control, control->addListener(type, std::move(listener))});
  };
  add(EventType::RollOver, [this, control](Event&) {
    growInsideWindow(*control, RollOverGrowth);
    sounds_.play(std::string(RollOverSound));
  });
  // Shrinks from the scale of the moment, not from the rest scale. Quit_Btn rests at 0.3, grows to
  // 0.309 under the pointer and goes to about 0.294 when pressed.
  add(EventType::Press, [this, control](Event&) {
    control->setScaleX(control->scaleX() * PressShrink);
    control->setScaleY(control->scaleY() * PressShrink);
    sounds_.play(std::string(PressSound));
  });
  add(EventType::RollOut, [this](Event&) { resetFeedbackScales(); });
  // A release also ends at the rest scale, not the grown one, even with the pointer still over the
  // control; it grows again at the next roll-over.
  add(EventType::Release, [this](Event&) { resetFeedbackScales(); });
}

// One factor serves both axes, so the control keeps its proportions and the tightest edge decides
// for all four. A `factor` below 1 counts as 1, so this never shrinks a control.
void UserInterface::growInsideWindow(Container& control, double factor) {
  double f = std::max(factor, 1.0);
  if (Stage* stage = control.stage(); stage && f > 1) {
    // Growing scales every edge away from the control's origin; each edge
    // may go only as far as the window's edge on its side.
    const Rect r = control.boundsIn(nullptr);
    const Point origin = control.localToGlobal(Point{0, 0});
    // Gives the largest factor that keeps one edge inside the window. Which window end matters
    // depends on the side of the origin the edge lies on. With the origin at 700 in a window 800
    // wide, an edge at 798 allows 100 / 98, about 1.02, so a growth of 1.03 is cut to that. An
    // edge level with the origin does not move when scaled and sets no limit.
    const auto room = [](double edge, double from, double windowEnd) {
      const double d = edge - from;
      if (d > 0) return (windowEnd - from) / d;
      if (d < 0) return -from / d;
      return std::numeric_limits<double>::infinity();
    };
    const double W = stage->stageWidth(), H = stage->stageHeight();
    f = std::min({f, room(r.x, origin.x, W), room(r.right(), origin.x, W), room(r.y, origin.y, H),
                  room(r.bottom(), origin.y, H)});
    f = std::max(f, 1.0);  // already past an edge: it stays as it is
  }
  control.setScaleX(control.scaleX() * f);
  control.setScaleY(control.scaleY() * f);
}

// Sets the whole list and not just the control that had the event, so no button can stay grown or
// shrunk if its own roll-out was missed.
void UserInterface::resetFeedbackScales() {
  for (const FeedbackEntry& e : feedback_) e.control->setScale(e.restScale);
}

// Compares exact names, upper and lower case included, row by row through the table; the three
// members outside the table are tried last.
std::shared_ptr<DisplayObject> UserInterface::getControl(std::string_view name) const {
  for (const ControlInfo& info : controlTable())
    if (name == info.name) return (*this)[info.id];
  if (name == "progressFrame") return progressFrame;
  if (name == "progressFill") return progressFill;
  if (name == "textF") return textF;
  return nullptr;
}

// The number is not checked: 0 or 10 gives a name that the table lacks, and the cast passes the
// nullptr on.
UserInterface::Control UserInterface::helpPanel(int lesson) const {
  return std::dynamic_pointer_cast<Container>(getControl("Help" + std::to_string(lesson) + "Panel"));
}

// `vowel` must be spelled as in the table, whose capitals vary: "Kamaz" but "shuruk",
// "Chirik_Chaser" but "Cholam_chaser".
UserInterface::Control UserInterface::vowelInfoPanel(std::string_view vowel) const {
  return std::dynamic_pointer_cast<Container>(getControl(std::string(vowel) + "_infoSPR"));
}

// For "Kamaz" in "A" this tries "Kamaz_info_A" and falls back to "Kamaz_info" when no such picture
// is built in. "S" takes the usual picture in every case.
std::string UserInterface::infoPicture(std::string_view vowel, std::string_view dialect) {
  const std::string usual = std::string(vowel) + "_info";
  const std::string own = usual + "_" + std::string(dialect);
  return dialect != "S" && !BuiltInPictures::ui(own).empty() ? own : usual;
}

// Finds the panels by their suffix and cuts it off to get the vowel: "Kamaz_infoSPR" gives
// "Kamaz". Only the panel's content changes, so pointers to the panel and listeners on it stay
// valid.
void UserInterface::showReading(std::string_view dialect) {
  constexpr std::string_view Suffix = "_infoSPR";
  for (const ControlInfo& info : controlTable()) {
    const std::string_view name = info.name;
    if (!name.ends_with(Suffix)) continue;
    const Control& panel = (*this)[info.id];
    const std::string picture = infoPicture(name.substr(0, name.size() - Suffix.size()), dialect);
    const auto shown = panel->numChildren() > 0 ? panel->childAt(0) : nullptr;
    // The panel already shows the right picture, so calling this again with the same reading
    // builds no new images.
    if (shown && shown->name() == picture) continue;
    auto image = std::make_shared<LazyImage>(BuiltInPictures::ui(picture), decoder_, info.smoothing);
    image->setName(picture);
    // The old picture has to go first: the check above looks at child 0, which would otherwise
    // still be the old one. Anything else added to the panel goes with it.
    panel->removeChildren();
    panel->addChild(std::move(image));
  }
}

std::shared_ptr<TextField> UserInterface::makeLabel(platform::TextRasterizer& text, const std::string& words,
                                                   const TextFormat& format, double wrapWidth) {
  auto field = std::make_shared<TextField>(text);
  field->setFormat(format);
  field->setSelectable(false);
  field->setMouseEnabled(false);
  field->setAutoSize(AutoSize::Left);
  if (wrapWidth > 0) {
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setWidth(wrapWidth);
  }
  field->setText(words);
  return field;
}

std::string UserInterface::searchAndReplace(std::string_view text, std::string_view search,
                                            std::string_view replacement) {
  // An empty `search` is found at every position and would never move `from` forward, so the loop
  // below would not end.
  if (search.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(search); at != std::string_view::npos; at = text.find(search, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    // Continues behind the match in the source text, so inserted text is not searched again.
    // Replacing "aa" by "b" in "aaa" gives "ba".
    from = at + search.size();
  }
  out.append(text.substr(from));
  return out;
}

// The item is recorded even when `total` is below 1; only the bar is left alone then. The cast
// keeps the division from dropping the fraction: 3 of 12 gives 0.25, or 99 of the fill's 396
// pixels. The scale stays within 0 to 1 only while `seen` has at most `total` entries.
void UserInterface::progressStatus(std::vector<std::string>& seen, const std::string& item, int total) {
  if (std::find(seen.begin(), seen.end(), item) == seen.end()) seen.push_back(item);
  if (total < 1) return;
  progressFill->setScaleX(static_cast<double>(seen.size()) / total);
}

// Returns a list of its own that shares ownership of the children, so a caller can remove children
// from the container while walking it.
std::vector<std::shared_ptr<DisplayObject>> UserInterface::getChildrenOf(const Container& container) {
  return container.children();
}

// `count` must be at least 1, as no index fits an empty range; ShuffleArray passes i + 1. A random
// number of 0.7 with a count of 5 gives 3.5, cut down to 3.
std::size_t UserInterface::randomIndex(std::size_t count) {
  // A backend that returned 1 would otherwise reach one past the end.
  const auto j = static_cast<std::size_t>(std::floor(system_.random() * static_cast<double>(count)));
  return std::min(j, count - 1);
}

// The order depends only on the list and the clock's second, so two calls within one second treat
// equal lists alike. At second 0, x stays 0 and each step swaps entry 0 with entry i: A B C D
// becomes C A B D.
void UserInterface::MixArray(std::vector<std::string>& list) {
  // Signed, so that an empty list gives n - 1 = -1 and the loop does not run.
  const int n = static_cast<int>(list.size());
  // Seconds outside 0..59 would take x out of [0, 1] and a or b out of the list.
  double x = std::clamp(system_.localClockSeconds(), 0, 59) / 500.0;
  // `r` is kept at n - 1 - i, the distance from i to the last entry.
  int r = n - 1;
  for (int i = 0; i < n - 1; ++i, --r) {
    // The map keeps x within 0 to 1, which bounds both indexes: rounding up i * x cannot pass i,
    // and i plus the rounded r * x cannot pass n - 1. At second 30 with five entries, x goes from
    // 0.06 to 0.2256 and then to about 0.699, so the first step has a = 0 and b = 3.
    x = 4 * x * (1 - x);
    const int a = static_cast<int>(std::ceil(i * x));
    x = 4 * x * (1 - x);
    const int b = i + static_cast<int>(std::ceil(r * x));
    // The entry from a goes to b as text; the list already holds text.
    std::string moved = list[static_cast<std::size_t>(a)];
    list[static_cast<std::size_t>(a)] = list[static_cast<std::size_t>(b)];
    list[static_cast<std::size_t>(b)] = std::move(moved);
  }
}

}  // namespace lumeno
