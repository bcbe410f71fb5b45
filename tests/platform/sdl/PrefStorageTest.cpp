// The private storage folder: whole-file replacement, plain names only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/PrefStorage.h"

using lumeno::platform::PrefStorage;
namespace fs = std::filesystem;

namespace {

class PrefStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("lumeno_pref_test_" + std::to_string(::getpid()));
    fs::remove_all(base);
    folder = base / "private";
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(base); }

  std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path base;
  fs::path folder;
};

TEST_F(PrefStorageTest, WritesReplaceTheWholeFileAndLeaveNothingElse) {
  PrefStorage storage(folder.string());
  EXPECT_FALSE(storage.readText("mailAddress.ini").has_value());
  ASSERT_TRUE(storage.writeText("mailAddress.ini", "12345"));
  EXPECT_EQ(storage.readText("mailAddress.ini"), "12345");
  ASSERT_TRUE(storage.writeText("mailAddress.ini", "4"));  // shorter: no tail of the old text
  EXPECT_EQ(storage.readText("mailAddress.ini"), "4");
  ASSERT_TRUE(storage.writeText("empty.txt", ""));
  EXPECT_EQ(storage.readText("empty.txt"), "");
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"empty.txt", "mailAddress.ini"}));
}

TEST_F(PrefStorageTest, AFailedWriteKeepsTheOldText) {
  PrefStorage storage(folder.string());
  ASSERT_TRUE(storage.writeText("mailAddress.ini", "3"));
  // The new text goes to "<name>.new" first; a folder in its way stops it.
  fs::create_directory(folder / "mailAddress.ini.new");
  EXPECT_FALSE(storage.writeText("mailAddress.ini", "4"));
  EXPECT_EQ(storage.readText("mailAddress.ini"), "3");
}

// A full disk: the new text goes to "<name>.new", here the system's
// always-full device. The write fails, the old text stays, and the log says
// why once, however often the save is tried.
TEST_F(PrefStorageTest, AFullDiskKeepsTheOldTextAndIsLoggedOnce) {
  std::vector<std::string> log;
  lumeno::platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  PrefStorage storage(folder.string());
  ASSERT_TRUE(storage.writeText("mailAddress.ini", "3"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    fs::create_symlink("/dev/full", folder / "mailAddress.ini.new");
    EXPECT_FALSE(storage.writeText("mailAddress.ini", "4"));
    EXPECT_EQ(storage.readText("mailAddress.ini"), "3");
    EXPECT_FALSE(fs::is_symlink(folder / "mailAddress.ini.new")) << "the failed new file is gone";
  }
  lumeno::platform::setLogSink({});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("mailAddress.ini"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("No space left on device"), std::string::npos) << log[0];
  // Room again: the next save works.
  EXPECT_TRUE(storage.writeText("mailAddress.ini", "4"));
  EXPECT_EQ(storage.readText("mailAddress.ini"), "4");
}

// A full folder stops every file alike (the counter, the reading choice, the
// progress record): one line says so for all of them. A fault of one file
// (a folder in its place) is said for that file.
TEST_F(PrefStorageTest, AFullFolderIsSaidOnceForAllItsFiles) {
  std::vector<std::string> log;
  lumeno::platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  PrefStorage storage(folder.string());
  for (const char* name : {"mailAddress.ini", "progress.txt", "mailAddress.ini"}) {
    fs::remove(folder / (std::string(name) + ".new"));
    fs::create_symlink("/dev/full", folder / (std::string(name) + ".new"));
    EXPECT_FALSE(storage.writeText(name, "4"));
  }
  fs::create_directory(folder / "dialect.ini.new");
  EXPECT_FALSE(storage.writeText("dialect.ini", "A"));
  lumeno::platform::setLogSink({});
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("No space left on device"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("every file saved after it"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("dialect.ini"), std::string::npos) << log[1];
}

TEST_F(PrefStorageTest, OnlyPlainFileNamesAreUsed) {
  PrefStorage storage(folder.string());
  std::ofstream(base / "outside.txt") << "keep";
  for (const std::string name : {"", ".", "..", "../outside.txt", "sub/file.txt", "sub\\file.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(storage.writeText(name, "x"));
    EXPECT_FALSE(storage.readText(name).has_value());
  }
  EXPECT_TRUE(namesIn(folder).empty());
  std::ifstream in(base / "outside.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
}

TEST_F(PrefStorageTest, AFolderThatDoesNotExistStoresNothing) {
  PrefStorage storage((base / "missing").string());
  EXPECT_FALSE(storage.writeText("mailAddress.ini", "1"));
  EXPECT_FALSE(storage.readText("mailAddress.ini").has_value());
}

// The default folder is SDL's per-user data folder, which on Linux lies under
// $XDG_DATA_HOME, named by organisation and app.
TEST_F(PrefStorageTest, TheDefaultFolderIsTheUsersDataFolderForTheApp) {
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", base.c_str(), 1);
  PrefStorage storage;
  if (before)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  const fs::path expected = base / PrefStorage::Organisation / PrefStorage::AppName;
  EXPECT_EQ(storage.folder(), expected.string() + "/");
  ASSERT_TRUE(storage.writeText("mailAddress.ini", "2"));
  std::ifstream in(expected / "mailAddress.ini");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "2");
}

}  // namespace
