#include "lessons/VowelMarksLesson.h"

#include <utility>

namespace lumeno {

VowelMarksLesson::VowelMarksLesson(Globals& globals, std::vector<std::string> marks)
    : FindQuizLesson(globals, {.lesson = 3, .nextScene = 4}, std::move(marks), Start::Explore, EmptyPress::ClearsText) {
  setName("Scene3D3");
}

void VowelMarksLesson::CreateUI() {
  auto& c = comp;
  addToolbar({410, 60}, 0.95, c.LessonNum03, QuizButton::Shown);
  VoulsExplanations = {c.Chataf_kamaz_infoSPR, c.Chataf_patach_infoSPR, c.Chataf_segol_infoSPR,
                       c.Chirik_Chaser_infoSPR, c.Chirik_male_infoSPR,  c.Cholam_chaser_infoSPR,
                       c.Cholam_male_infoSPR,  c.Kamaz_infoSPR,         c.Kubutz_infoSPR,
                       c.Patach_infoSPR,       c.Segol_infoSPR,         c.Shva_infoSPR,
                       c.Zere_infoSPR,         c.shuruk_infoSPR};
  std::vector<LessonFrame::TableRow> panels;
  for (const auto& panel : VoulsExplanations) {
    panels.push_back(ControlRow::scaled(panel, InfoPanelScale, InfoPanelAt, false));
    frame.addOverlay(panel);
  }
  frame.addControls(panels);
}

void VowelMarksLesson::onEntry() {
  frame.setShown(comp.start_quiz_Btn, true);
  FindQuizLesson::onEntry();
}

void VowelMarksLesson::onQuizStarting() { frame.setShown(comp.start_quiz_Btn, false); }

void VowelMarksLesson::onBlockPressed(render::Object3D& block) {
  // The press has closed the panel opened before. The panel shows in the
  // full-screen view too, over the board it explains.
  if (!Quiz_Mode)
    if (const auto panel = comp.vowelInfoPanel(block.Name)) panel->setVisible(true);
  FindQuizLesson::onBlockPressed(block);
}

}  // namespace lumeno
