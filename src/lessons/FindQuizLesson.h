#pragma once
// FindQuizLesson: the explore click and the find quiz of the letter lesson,
// the vowel-mark lesson and the marks-in-words lesson, on the stand-alone
// lesson base.
//
// Explore mode (the letters, the vowel marks): a press on a block plays the
// item's two recordings, writes its kind ("Letter Name:", "Vowel mark:") and
// its name, and counts the item once in SelectedLetters for the progress
// bar. A press on empty space or on a control empties that text.
//
// Find quiz: start_Q shuffles the questions, builds the board again, asks
// the first ("Find "Alef"", drums, the question's recording). A press on a
// block plays the click at once; the block of the asked name (any block of
// that name) advances to the next question with praise, any other block asks
// again with "please...". Each verdict shows on the block (AnswerFeedback),
// and until the next question's prompt starts a press on the board answers
// nothing. The question stays written for as long as it is asked, whatever
// else is pressed, in the full-screen view too, and fits beside the title
// badge. The last right answer ends the lesson: the text empties, the music
// stops, "congratulations" plays and the end-of-lesson panel shows. The quiz
// stays on after its end, so further presses repeat the ending (a block of
// the last name) or the prompt (any other).
//
// The learner's record is told each quiz's start, the end of each question's
// asking (the end of what the reader says while it is asked), every answer
// and the quiz's end; it works out the times.
//
// A lesson gives its items (the letters or the marks) and whether its visits
// start in explore mode or in the quiz, builds its board in Create_objects
// and adds its controls in CreateUI.

#include <string>
#include <vector>

#include "lessons/StandaloneLesson.h"
#include "ui/SoundEffects.h"

namespace lumeno {

class FindQuizLesson : public StandaloneLesson {
 public:
  // How the lesson's visits go.
  enum class Start {
    Explore,  // each visit starts in explore mode; the quiz button starts the quiz
    Quiz,     // each visit starts a new quiz (there is no explore mode)
  };
  // What the items are: how the explore text names them.
  enum class Items { Letters, VowelMarks };

  // `items`: the names the lesson explores and asks for, in table order (the
  // lesson keeps its own copy). `globals` outlives the scene.
  FindQuizLesson(Globals& globals, LessonFrame::Options options, std::vector<std::string> items, Start start,
                 Items kind);

  // Starts or restarts the find quiz (the quiz button, ReviewLessonSPR).
  void start_Q();

  // ---- The recordings and the texts (an item's `name` as in the content
  // tables, "Chaf_sofit"). An item's own recordings are those of
  // content/AssetPaths.h in the reading chosen at the moment (Globals.dialect):
  // nameSoundPaths on a press, findSoundPath for its question,
  // findPleaseSoundPath after a wrong answer. ----
  static constexpr const char* DrumsSound = "sounds/drums.mp3";
  static constexpr const char* PraiseSound = "sounds/thats_wright2.mp3";
  static constexpr const char* CongratulationsSound = "sounds/congratulations.mp3";
  static constexpr const char* ClickSound = "sounds/clickerx.mp3";
  // "Letter Name:\nChaf sofit", "Vowel mark:\nChirik chaser" (the name as
  // shownItemName writes it).
  static std::string exploreText(Items kind, const std::string& name);
  // "Find \"Chaf sofit\"".
  static std::string questionText(const std::string& name);
  // The question's text, a line break and "please...".
  static std::string wrongText(const std::string& name);

  // The lesson's own copy of its item list, in table order.
  std::vector<std::string> Alef_Bet_Letters;
  // The order the letters and marks boards are laid out in: the item list,
  // shuffled when the board is built for a quiz.
  std::vector<std::string> LettersList;

 protected:
  void onEntry() override;
  void onBlockPressed(render::Object3D& block) override;
  void onNothingPressed(bool onControl) override;
  // Space during a quiz: the question, written and spoken again.
  bool sayAgain() override;
  // Runs first in start_Q (the vowel-mark lesson hides its quiz button).
  virtual void onQuizStarting() {}

  // Whether the toolbar has the quiz button (start_quiz_Btn, whose click
  // runs start_Q) as its extra button.
  enum class QuizButton { Shown, None };
  // Adds the lesson toolbar in its order: the text field at `textAt` and
  // `textScale`, the title badge `title`, help, the letter styles, music,
  // the quiz button, credits, home, the maker's logo, the full-screen
  // buttons, the progress bar, the credit and help panels and the
  // end-of-lesson panel with its two buttons. ReviewLessonSPR runs start_Q.
  // The text is shown at `textScale`, or smaller where a line would reach
  // the title badge; the full-screen view leaves it shown.
  void addToolbar(Point textAt, double textScale, const UserInterface::Control& title, QuizButton quizButton);

  // The backdrop and one block of size 1 for each name of LettersList
  // (rebuilt from the item list, shuffled in a quiz), `perRow` to a row:
  // block i stands at x = 6.8 - 2c, y = 20.5 - 2.2r, z = -28 with column
  // c = i mod perRow and row r = i / perRow + 1, the first at the top right
  // and each row running right to left.
  void buildGrid(int perRow);
  // The lesson's name in log lines ("lesson 3").
  std::string logName() const;

  // Where the lessons' title badge starts (layout pixels), and the gap the
  // text keeps before it.
  static constexpr double TitleLeft = 645;
  static constexpr double TitleGap = 8;

 private:
  void exploreClick(const std::string& name);
  void quizClick(const std::string& name);
  // Resets the questions to the item list in table order.
  void resetQuestions();
  // Shuffles the questions, asks the first and hides the end panel.
  void beginQuiz();
  void setProgress(double share);
  // Writes the text field, shrunk to end before the title badge.
  void showText(const std::string& text);

  Start start_;
  Items kind_;
  // A quiz is under way and told to the learner's record: from its start to
  // its last right answer.
  bool asking_ = false;
  SoundEffects clicks_;
};

}  // namespace lumeno
