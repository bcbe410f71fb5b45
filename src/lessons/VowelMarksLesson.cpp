#include "lessons/VowelMarksLesson.h"

#include <utility>

namespace lumeno {

VowelMarksLesson::VowelMarksLesson(Globals& globals, std::vector<std::string> marks)
    : FindQuizLesson(globals, {.lesson = 3, .nextScene = 4}, std::move(marks), Start::Explore, Items::VowelMarks) {
  setName("Scene3D3");
}

void VowelMarksLesson::CreateUI() {
  auto& c = comp;
  addToolbar({410, 60}, 0.95, c[Ui::LessonNum03], QuizButton::Shown);
  VoulsExplanations = {c[Ui::Chataf_kamaz_infoSPR], c[Ui::Chataf_patach_infoSPR], c[Ui::Chataf_segol_infoSPR],
                       c[Ui::Chirik_Chaser_infoSPR], c[Ui::Chirik_male_infoSPR],  c[Ui::Cholam_chaser_infoSPR],
                       c[Ui::Cholam_male_infoSPR],  c[Ui::Kamaz_infoSPR],         c[Ui::Kubutz_infoSPR],
                       c[Ui::Patach_infoSPR],       c[Ui::Segol_infoSPR],         c[Ui::Shva_infoSPR],
                       c[Ui::Zere_infoSPR],         c[Ui::shuruk_infoSPR]};
  std::vector<LessonFrame::TableRow> panels;
  for (const auto& panel : VoulsExplanations) {
    panels.push_back(ControlRow::scaled(panel, InfoPanelScale, InfoPanelAt, false));
    frame.addOverlay(panel);
  }
  frame.addControls(panels);
}

void VowelMarksLesson::onEntry() {
  frame.setShown(comp[Ui::start_quiz_Btn], true);
  // The reading may have changed in the menu since the last visit.
  comp.showReading(globals.dialect);
  FindQuizLesson::onEntry();
}

void VowelMarksLesson::onQuizStarting() { frame.setShown(comp[Ui::start_quiz_Btn], false); }

void VowelMarksLesson::onBlockPressed(render::Object3D& block) {
  // The press has closed the panel opened before. The panel shows in the
  // full-screen view too, over the board it explains.
  if (!Quiz_Mode)
    if (const auto panel = comp.vowelInfoPanel(block.Name)) panel->setVisible(true);
  FindQuizLesson::onBlockPressed(block);
}

}  // namespace lumeno
