// The rules every stored file follows (platform/Storage), on the test
// backend: what a failed save says, and when. (The real folder's own cases
// are in sdl/PrefStorageTest.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/testing/FakeServices.h"

namespace lumeno::platform::testing {
namespace {

using IfHeld = Storage::IfHeld;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { setLogSink([this](std::string_view line) { log.emplace_back(line); }); }
  void TearDown() override { setLogSink({}); }
  MemoryStorage storage;
  std::vector<std::string> log;
};

// A full or read-only folder stops every file alike (the counter, the
// reading choice, the progress record): one line says so for all of them,
// however often each is saved. A fault of one file is said for that file.
TEST_F(StorageTest, AFullOrReadOnlyFolderIsSaidOnceForAllItsFiles) {
  for (const char* reason : {"No space left on device", "Read-only file system"}) {
    SCOPED_TRACE(reason);
    log.clear();
    MemoryStorage folder;
    folder.failWrites = true;
    folder.failReason = reason;
    for (const char* name : {"mailAddress.ini", "progress.txt", "mailAddress.ini", "dialect.ini"})
      EXPECT_FALSE(folder.save(name, "4", IfHeld::Keep));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(reason), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("every file saved after it"), std::string::npos) << log[0];
  }
  log.clear();
  storage.failWrites = true;
  storage.failReason = "Input/output error";
  for (const char* name : {"mailAddress.ini", "dialect.ini", "mailAddress.ini"})
    EXPECT_FALSE(storage.save(name, "A", IfHeld::Keep));
  ASSERT_EQ(log.size(), 2u) << "one line for each file";
  EXPECT_NE(log[0].find("cannot save mailAddress.ini"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("cannot save dialect.ini"), std::string::npos) << log[1];
  EXPECT_TRUE(storage.files.empty());
}

// Held files: an automatic save says nothing more; the learner's change
// sets the file aside once and writes.
TEST_F(StorageTest, AHeldFileIsSaidOnceAndSetAsideOnlyForTheLearnersChange) {
  storage.files["dialect.ini"] = "???";
  ASSERT_EQ(storage.read("dialect.ini"), "???");
  storage.hold("dialect.ini", "it holds no reading choice");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(storage.save("dialect.ini", "S", IfHeld::Keep));
  EXPECT_EQ(storage.files.at("dialect.ini"), "???");
  EXPECT_EQ(storage.writes, 0);
  EXPECT_TRUE(storage.save("dialect.ini", "A", IfHeld::SetAside));
  EXPECT_EQ(storage.files.at("dialect.ini"), "A");
  EXPECT_EQ(storage.files.at("dialect.ini.damaged"), "???");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("is damaged (it holds no reading choice)"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("kept as dialect.ini.damaged"), std::string::npos) << log[1];
}

}  // namespace
}  // namespace lumeno::platform::testing
