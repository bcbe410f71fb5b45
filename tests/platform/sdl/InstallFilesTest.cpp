// Reading the files installed beside the executable; paths that would leave
// the install folder are refused even when they name a real file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/InstallFiles.h"

using lumeno::platform::InstallFiles;
namespace fs = std::filesystem;

namespace {

class InstallFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exeFolder = fs::canonical("/proc/self/exe").parent_path();
    // One folder per process: CTest runs the cases side by side.
    fixtureName = "install_files_fixture_" + std::to_string(::getpid());
    root = exeFolder / fixtureName;
    fs::remove_all(root);
    fs::create_directories(root / "sounds");
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) content.push_back(static_cast<std::uint8_t>(random()));
    content[10] = 0;  // a NUL inside does not end the file
    write(root / "sounds" / "a.mp3", content);
    write(root / "empty.bin", {});
    write(root / "..dots", {'d'});
  }
  void TearDown() override { fs::remove_all(root); }

  static void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string at(const std::string& path) const { return fixtureName + "/" + path; }

  fs::path exeFolder;
  std::string fixtureName;
  fs::path root;
  std::vector<std::uint8_t> content;
  InstallFiles files;
};

TEST_F(InstallFilesTest, TheInstallFolderIsTheExecutablesFolder) {
  EXPECT_EQ(files.installFolder(), exeFolder.string() + "/");
}

TEST_F(InstallFilesTest, ReadsAWholeFileRelativeToTheInstallFolder) {
  auto bytes = files.readInstallFile(at("sounds/a.mp3"));
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, content);
  auto empty = files.readInstallFile(at("empty.bin"));
  ASSERT_TRUE(empty.has_value()) << "an empty file is a file";
  EXPECT_TRUE(empty->empty());
  // ".." inside a name is not a step up.
  EXPECT_EQ(files.readInstallFile(at("..dots")), std::vector<std::uint8_t>{'d'});
}

TEST_F(InstallFilesTest, MissingFilesAndFoldersReadAsNothing) {
  for (const std::string& path : {at("sounds/b.mp3"), at("sounds"), at("sounds/"), std::string("no_such_folder/a.mp3")})
    EXPECT_FALSE(files.readInstallFile(path).has_value()) << path;
}

TEST_F(InstallFilesTest, FoldersAreToldFromFilesAndMissingOnes) {
  EXPECT_TRUE(files.folderExists(at("sounds/")));
  EXPECT_TRUE(files.folderExists(fixtureName + "/"));
  EXPECT_FALSE(files.folderExists(at("maps/")));
  EXPECT_FALSE(files.folderExists(at("sounds/a.mp3/"))) << "a file is no folder";
  EXPECT_FALSE(files.folderExists("../" + exeFolder.filename().string() + "/")) << "outside";
}

TEST_F(InstallFilesTest, PathsThatLeaveTheInstallFolderAreRefused) {
  // Every one of these names an existing file.
  const std::string folderName = exeFolder.filename().string();
  const std::vector<std::string> paths = {
      (root / "sounds" / "a.mp3").string(),                               // absolute
      "../" + folderName + "/" + at("sounds/a.mp3"),  // up and back in
      at("sounds/../sounds/a.mp3"),                    // up inside
      at("sounds/.."),                                 // ends going up
      fixtureName + "\\sounds\\a.mp3",                 // another system's separator
      "",
  };
  for (const auto& path : paths) EXPECT_FALSE(files.readInstallFile(path).has_value()) << path;
}

}  // namespace
