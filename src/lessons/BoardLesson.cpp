/*
 * Passes the scene's entry and clean-up on to the lesson frame, after the base class each time;
 * the lesson's own onEntry runs last.
 */
#include "lessons/BoardLesson.h"

#include <utility>

namespace lumeno {

BoardLesson::BoardLesson(Globals& globals, LessonFrame::Options options)
    : Scene3D(globals), comp(globals.platform), frame(globals, *this, comp, blocks_, std::move(options)) {}

void BoardLesson::onShown() {
  Scene3D::onShown();
  frame.onEntry();
  onEntry();
}

void BoardLesson::onCleanUp() {
  Scene3D::onCleanUp();
  frame.cleanUp();
}

}  // namespace lumeno
