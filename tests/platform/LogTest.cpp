// The trace list of the environment: which named traces are on.
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"

namespace lumeno::platform {
namespace {

TEST(TraceListTest, EveryNameOfTheListIsOnAndNothingElse) {
  struct Case {
    const char* list;
    const char* name;
    bool on;
  };
  // Commas and spaces both separate names, and stray ones are harmless. Only whole names match, so
  // "sound" is not on through "sounds", and an empty name is never on.
  for (const Case& c : {Case{"sounds", "sounds", true}, Case{"sounds,board", "board", true},
                        Case{"board sounds", "sounds", true}, Case{" board, ", "board", true},
                        Case{"soundsboard", "sounds", false}, Case{"sounds", "sound", false},
                        Case{"", "sounds", false}, Case{"board", "", false}}) {
    SCOPED_TRACE(std::string("'") + c.list + "' / '" + c.name + "'");
    setTraces(c.list);
    EXPECT_EQ(traced(c.name), c.on);
  }
  // The list is shared by the whole process, so it is emptied for the tests that follow.
  setTraces("");
  EXPECT_FALSE(traced("sounds"));
}

}  // namespace
}  // namespace lumeno::platform
