#include "lessons/MarksInWordsLesson.h"

#include <cstdlib>
#include <sstream>
#include <utility>

namespace lumeno {

const std::vector<MarksInWordsLesson::Entry>& MarksInWordsLesson::board() {
  // Each word spelt as it is written, with the blocks the palette has: emet
  // ends in the tav without dagesh (Saf), the final kaf of choshech keeps its
  // sheva, and navi's hiriq comes with its Chirik_male block alone. No block
  // carries the dagesh of a zayin, dalet, yod or nun, so ahuzza, tardema,
  // oniyya and tannur stand without it.
  static const std::vector<Entry> entries = {
      // Word 1, the upper line from the right.
      {"Shin", "-1|0|0"}, {"Kamaz", "0|-1.22|0"}, {"Lamed", "-1|1.22|0"}, {"Cholam_male", "-1|0|0"},
      {"Mem_sofit", "-1|0|0"},
      // Word 2.
      {"Alef", "-2|-1.2|0"}, {"Chataf_patach", "0|-1.22|0"}, {"Chet", "-1|1.22|0"}, {"Kubutz", "0|-1.22|0"},
      {"Zain", "-1|1.22|0"}, {"Kamaz", "0|-1.22|0"}, {"Hei", "-1|1.22|0"},
      // Word 3.
      {"Taf", "-2|1.2|0"}, {"Patach", "0|-1.22|0"}, {"Reish", "-1|1.22|0"}, {"Shva", "0|-1.22|0"},
      {"Daled", "-1|1.22|0"}, {"Zere", "0|-1.22|0"}, {"Mem", "-1|1.22|0"}, {"Kamaz", "0|-1.22|0"},
      {"Hei", "-1|1.22|0"},
      // Word 4.
      {"Alef", "-2.5|0.2|0"}, {"Chataf_segol", "0|-1.22|0"}, {"Mem", "-1|1.22|0"}, {"Segol", "0|-1.22|0"},
      {"Saf", "-1|1.22|0"},
      // Word 5: back to the right edge, one line lower.
      {"Chet", "18|-5|0"}, {"Cholam_chaser", "-1|0|0"}, {"Shin", "-1|0|0"}, {"Segol", "0|-1.22|0"},
      {"Chaf_sofit", "-1|1.22|0"}, {"Shva", "0|-1.22|0"},
      // Word 6.
      {"Alef", "-2|1.42|0"}, {"Chataf_kamaz", "0|-1.22|0"}, {"Nun", "-1|1.22|0"}, {"Chirik_Chaser", "0|-1.22|0"},
      {"Yud", "-1|1.22|0"}, {"Kamaz", "0|-1.22|0"}, {"Hei", "-1|1.22|0"},
      // Word 7.
      {"Taf", "-2|-.2|0"}, {"Patach", "0|-1.22|0"}, {"Nun", "-1|1.22|0"}, {"shuruk", "-1|0|0"},
      {"Reish", "-1|0|0"},
      // Word 8.
      {"Nun", "-2|.5|0"}, {"Kamaz", "0|-1.22|0"}, {"Vet", "-1|1.22|0"}, {"Chirik_male", "-1|0|0"},
      {"Alef", "-1|0|0"},
  };
  return entries;
}

glm::dvec3 MarksInWordsLesson::parseOffset(const std::string& text) {
  glm::dvec3 offset(0);
  std::istringstream parts(text);
  std::string part;
  for (int axis = 0; axis < 3 && std::getline(parts, part, '|'); ++axis)
    offset[axis] = std::strtod(part.c_str(), nullptr);
  return offset;
}

namespace {
LessonFrame::Options lessonOptions() {
  LessonFrame::Options o;
  o.lesson = 4;
  o.nextScene = 5;
  // The two lines of words are nearly as wide as the view: the full-screen
  // view moves in only a little, and to the right, so every block stays whole.
  o.fullScreenForward = MarksInWordsLesson::FullScreenForward;
  o.fullScreenLeft = MarksInWordsLesson::FullScreenLeft;
  return o;
}
}  // namespace

MarksInWordsLesson::MarksInWordsLesson(Globals& globals, std::vector<std::string> marks)
    : FindQuizLesson(globals, lessonOptions(), std::move(marks), Start::Quiz, Items::VowelMarks) {
  setName("Scene3D4");
  for (const Entry& e : board()) itemsList.emplace_back(e.name);
}

void MarksInWordsLesson::CreateUI() { addToolbar({110, 80}, 0.95, comp[Ui::LessonNum04], QuizButton::None); }

void MarksInWordsLesson::Create_objects() {
  auto& list = objects();
  list.clear();
  list.push_back(blocks.backdrop());
  glm::dvec3 at = FirstPosition;
  const auto& entries = board();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    at += parseOffset(entries[i].offset);
    auto block = blocks.block(itemsList[i], at, BlockSize);
    if (!block) continue;
    block->Index = static_cast<int>(i);
    list.push_back(std::move(block));
  }
}

}  // namespace lumeno
