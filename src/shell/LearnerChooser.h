#pragma once
// LearnerChooser: what the menu asks when more than one learner uses this
// computer: "Who is learning?", with a button for each learner, the one
// learning now marked. A click on one closes the panel and chooses them.

#include <functional>
#include <memory>
#include <vector>

#include "content/Learners.h"
#include "display/TextField.h"
#include "platform/Services.h"
#include "shell/MenuPanel.h"
#include "ui/TextButton.h"

namespace lumeno {

class LearnerChooser : public MenuPanel {
 public:
  // `platform` outlives the panel.
  explicit LearnerChooser(platform::Services& platform);

  // Shows a button for each of `learners`, `current` (an id) marked.
  void ask(const std::vector<Learners::Learner>& learners, int current);
  void close();
  bool isOpen() const { return visible(); }
  std::function<void(int id)> onChosen;

  // The button of learner `id`; nullptr when there is none.
  TextButton* buttonOf(int id) const;

 private:
  platform::Services& platform_;
  std::vector<std::pair<int, std::shared_ptr<TextButton>>> buttons_;
};

}  // namespace lumeno
