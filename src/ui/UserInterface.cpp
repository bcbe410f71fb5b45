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

namespace {

using Field = UserInterface::Control UserInterface::*;

struct Row {
  const char* name;
  const char* picture;
  Field field;
  Smoothing smoothing = Smoothing::Smooth;
};

// The kit's control table, in field order.
const std::vector<Row>& rows() {
  using UI = UserInterface;
  constexpr Smoothing Pixelated = Smoothing::Pixelated;
  static const std::vector<Row> table = {
      {"dialect1SPR", "dialect1", &UI::dialect1SPR},
      {"dialect2SPR", "dialect2", &UI::dialect2SPR},
      {"dialect0SPR", "dialect0", &UI::dialect0SPR},
      {"ReadAshkenazi_Btn", "readA", &UI::ReadAshkenazi_Btn},
      {"ReadSephardi_Btn", "readS", &UI::ReadSephardi_Btn},
      {"LessonNum01", "Lesson1", &UI::LessonNum01},
      {"LessonNum02", "Lesson2", &UI::LessonNum02},
      {"LessonNum03", "Lesson3", &UI::LessonNum03},
      {"LessonNum04", "Lesson4", &UI::LessonNum04},
      {"LessonNum05", "Lesson5", &UI::LessonNum05},
      {"LessonNum06", "Lesson6", &UI::LessonNum06},
      {"LessonNum07", "Lesson7", &UI::LessonNum07},
      {"LessonNum08", "Lesson8", &UI::LessonNum08},
      {"LessonNum09", "Lesson9", &UI::LessonNum09},
      {"Quit_Btn", "Exit", &UI::Quit_Btn},
      {"Help_Btn", "Question", &UI::Help_Btn},
      {"Ashuri_Btn", "Type00", &UI::Ashuri_Btn},
      {"Ktav_Btn", "Type01", &UI::Ktav_Btn},
      {"snd1_Btn", "sound1", &UI::snd1_Btn},
      {"snd2_Btn", "sound2", &UI::snd2_Btn},
      {"start_quiz_Btn", "s_quiz", &UI::start_quiz_Btn},
      {"Hint_Btn", "glance", &UI::Hint_Btn},
      {"star1_Btn", "str1", &UI::star1_Btn},
      {"HomeMenu_Btn", "home", &UI::HomeMenu_Btn},
      {"Orvel_Btn", "OrvelLogo", &UI::Orvel_Btn},
      {"progr_Btn", "progress1", &UI::progr_Btn},
      {"CreditPanel", "creditImg", &UI::CreditPanel},
      {"hint6", "Hint6", &UI::hint6},
      {"SmallScreen", "SmallScreenImg", &UI::SmallScreen},
      {"FullScreen", "FullScreenImg", &UI::FullScreen},
      {"gonextSPR", "gonext", &UI::gonextSPR},
      {"ReviewLessonSPR", "ReviewLesson", &UI::ReviewLessonSPR},
      {"nextLessonSPR", "nextLesson", &UI::nextLessonSPR},
      {"song1buttonSPR", "song1button", &UI::song1buttonSPR},
      {"song2buttonSPR", "song2button", &UI::song2buttonSPR},
      {"Help1Panel", "HelpImg1", &UI::Help1Panel},
      {"Help2Panel", "HelpImg2", &UI::Help2Panel},
      {"Help3Panel", "HelpImg3", &UI::Help3Panel},
      {"Help4Panel", "HelpImg4", &UI::Help4Panel},
      {"Help5Panel", "HelpImg5", &UI::Help5Panel},
      {"Help6Panel", "HelpImg6", &UI::Help6Panel},
      {"Help7Panel", "HelpImg7", &UI::Help7Panel},
      {"Help8Panel", "HelpImg8", &UI::Help8Panel},
      {"Help9Panel", "HelpImg9", &UI::Help9Panel},
      {"Hint", "hint", &UI::Hint},
      {"Hint2", "hint2", &UI::Hint2},
      {"HowItsDone_btn", "hwoitsdone", &UI::HowItsDone_btn},
      {"Erase_btn", "clear_all", &UI::Erase_btn},
      {"Showme_btn", "showme", &UI::Showme_btn},
      {"Chataf_kamaz_infoSPR", "Chataf_kamaz_info", &UI::Chataf_kamaz_infoSPR, Pixelated},
      {"Chataf_patach_infoSPR", "Chataf_patach_info", &UI::Chataf_patach_infoSPR, Pixelated},
      {"Chataf_segol_infoSPR", "Chataf_segol_info", &UI::Chataf_segol_infoSPR, Pixelated},
      {"Chirik_Chaser_infoSPR", "Chirik_Chaser_info", &UI::Chirik_Chaser_infoSPR, Pixelated},
      {"Chirik_male_infoSPR", "Chirik_male_info", &UI::Chirik_male_infoSPR, Pixelated},
      {"Cholam_chaser_infoSPR", "Cholam_chaser_info", &UI::Cholam_chaser_infoSPR, Pixelated},
      {"Cholam_male_infoSPR", "Cholam_male_info", &UI::Cholam_male_infoSPR, Pixelated},
      {"Kamaz_infoSPR", "Kamaz_info", &UI::Kamaz_infoSPR, Pixelated},
      {"Kubutz_infoSPR", "Kubutz_info", &UI::Kubutz_infoSPR, Pixelated},
      {"Patach_infoSPR", "Patach_info", &UI::Patach_infoSPR, Pixelated},
      {"Segol_infoSPR", "Segol_info", &UI::Segol_infoSPR, Pixelated},
      {"Shva_infoSPR", "Shva_info", &UI::Shva_infoSPR, Pixelated},
      {"Zere_infoSPR", "Zere_info", &UI::Zere_infoSPR, Pixelated},
      {"shuruk_infoSPR", "shuruk_info", &UI::shuruk_infoSPR, Pixelated},
      {"kotelSPR", "kotel", &UI::kotelSPR},
      {"plainSPR", "plain", &UI::plainSPR},
      {"say_it_againSPR", "say_it_again", &UI::say_it_againSPR},
  };
  return table;
}

// The feedback list: the controls with the kit's feedback, with the scales
// at which the scenes place them, in this order.
struct FeedbackRow {
  Field field;
  double restScale;
};
const std::vector<FeedbackRow>& feedbackRows() {
  using UI = UserInterface;
  static const std::vector<FeedbackRow> table = {
      {&UI::Quit_Btn, 0.3},         {&UI::Help_Btn, 0.24},        {&UI::Ashuri_Btn, 0.18},
      {&UI::Ktav_Btn, 0.18},        {&UI::snd1_Btn, 0.39},        {&UI::snd2_Btn, 0.39},
      {&UI::start_quiz_Btn, 0.39},  {&UI::HomeMenu_Btn, 0.26},    {&UI::Orvel_Btn, 0.25},
      {&UI::star1_Btn, 0.19},       {&UI::ReviewLessonSPR, 0.39}, {&UI::nextLessonSPR, 0.39},
      {&UI::Hint_Btn, 0.39},        {&UI::HowItsDone_btn, 0.39},  {&UI::Erase_btn, 0.39},
      {&UI::hint6, 0.3},            {&UI::song1buttonSPR, 0.32},  {&UI::song2buttonSPR, 0.32},
      {&UI::say_it_againSPR, 0.39},
  };
  return table;
}

}  // namespace

const std::vector<UserInterface::ControlInfo>& UserInterface::controlTable() {
  static const std::vector<ControlInfo> table = [] {
    std::vector<ControlInfo> out;
    for (const Row& row : rows()) out.push_back(ControlInfo{row.name, row.picture, row.smoothing});
    return out;
  }();
  return table;
}

UserInterface::UserInterface(platform::Services& platform) : system_(platform.system), sounds_(platform.sound) {
  for (const Row& row : rows())
    this->*row.field = makeControl(ControlInfo{row.name, row.picture, row.smoothing}, platform.images);

  progressFrame = std::make_shared<Shape>();
  progressFrame->setName("progressFrame");
  progressFrame->fillRect(0, 0, 400, 20, 0x01CC01);
  progressFill = std::make_shared<Shape>();
  progressFill->setName("progressFill");
  progressFill->fillRect(0, 0, 396, 16, 0xFF0000);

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
    feedback_.push_back(FeedbackEntry{this->*row.field, row.restScale});
    attachFeedback(feedback_.back());
  }
}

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
  image->setName(info.picture);
  control->addChild(std::move(image));
  return control;
}

void UserInterface::attachFeedback(const FeedbackEntry& entry) {
  Container* control = entry.control.get();
  const auto add = [&](EventType type, DisplayObject::Listener listener) {
    listeners_.push_back(Attached{entry.control, control->addListener(type, std::move(listener))});
  };
  add(EventType::RollOver, [this, control](Event&) {
    growInsideWindow(*control, RollOverGrowth);
    sounds_.play(std::string(RollOverSound));
  });
  add(EventType::Press, [this, control](Event&) {
    control->setScaleX(control->scaleX() * PressShrink);
    control->setScaleY(control->scaleY() * PressShrink);
    sounds_.play(std::string(PressSound));
  });
  add(EventType::RollOut, [this](Event&) { resetFeedbackScales(); });
  add(EventType::Release, [this](Event&) { resetFeedbackScales(); });
}

void UserInterface::growInsideWindow(Container& control, double factor) {
  double f = std::max(factor, 1.0);
  if (Stage* stage = control.stage(); stage && f > 1) {
    // Growing scales every edge away from the control's origin; each edge
    // may go only as far as the window's edge on its side.
    const Rect r = control.boundsIn(nullptr);
    const Point origin = control.localToGlobal(Point{0, 0});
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

void UserInterface::resetFeedbackScales() {
  for (const FeedbackEntry& e : feedback_) e.control->setScale(e.restScale);
}

std::shared_ptr<DisplayObject> UserInterface::getControl(std::string_view name) const {
  for (const Row& row : rows())
    if (name == row.name) return this->*row.field;
  if (name == "progressFrame") return progressFrame;
  if (name == "progressFill") return progressFill;
  if (name == "textF") return textF;
  return nullptr;
}

UserInterface::Control UserInterface::helpPanel(int lesson) const {
  return std::dynamic_pointer_cast<Container>(getControl("Help" + std::to_string(lesson) + "Panel"));
}

UserInterface::Control UserInterface::vowelInfoPanel(std::string_view vowel) const {
  return std::dynamic_pointer_cast<Container>(getControl(std::string(vowel) + "_infoSPR"));
}

std::string UserInterface::searchAndReplace(std::string_view text, std::string_view search,
                                            std::string_view replacement) {
  if (search.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(search); at != std::string_view::npos; at = text.find(search, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + search.size();
  }
  out.append(text.substr(from));
  return out;
}

void UserInterface::progressStatus(std::vector<std::string>& seen, const std::string& item, int total) {
  if (std::find(seen.begin(), seen.end(), item) == seen.end()) seen.push_back(item);
  if (total < 1) return;
  progressFill->setScaleX(static_cast<double>(seen.size()) / total);
}

std::vector<std::shared_ptr<DisplayObject>> UserInterface::getChildrenOf(const Container& container) {
  return container.children();
}

std::size_t UserInterface::randomIndex(std::size_t count) {
  // A backend that returned 1 would otherwise reach one past the end.
  const auto j = static_cast<std::size_t>(std::floor(system_.random() * static_cast<double>(count)));
  return std::min(j, count - 1);
}

void UserInterface::MixArray(std::vector<std::string>& list) {
  const int n = static_cast<int>(list.size());
  // Seconds outside 0..59 would take x out of [0, 1] and a or b out of the list.
  double x = std::clamp(system_.localClockSeconds(), 0, 59) / 500.0;
  int r = n - 1;
  for (int i = 0; i < n - 1; ++i, --r) {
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
