// Reading the files of the install folder; paths that would leave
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

namespace {

// The data folder found from the executable's folder, for the layouts the app
// meets: its build tree, an installed tree under a prefix, and broken ones.
TEST(DataFolder, BesideTheExecutableInTheBuildTreeElseTheInstalledDataFolder) {
  const fs::path root = fs::temp_directory_path() / ("lumeno_data_folder_" + std::to_string(::getpid()));
  const struct {
    const char* name;
    std::vector<const char*> folders;  // made under the case's own root
    const char* executable;            // the executable's folder
    const char* expected;
  } cases[] = {
      {"build tree", {"app/sounds", "app/maps"}, "app", "app/"},
      {"build tree without sounds/", {"app/maps"}, "app", "app/"},
      {"build tree without maps/", {"app/sounds"}, "app", "app/"},
      {"installed", {"usr/bin", "usr/share/lumeno/sounds", "usr/share/lumeno/maps"}, "usr/bin", "usr/share/lumeno/"},
      {"installed without sounds/", {"usr/bin", "usr/share/lumeno/maps"}, "usr/bin", "usr/share/lumeno/"},
      {"installed without its data", {"usr/bin"}, "usr/bin", "usr/bin/"},
      {"a lone executable", {"app"}, "app", "app/"},
  };
  for (const auto& c : cases) {
    const fs::path base = root / c.name;
    fs::remove_all(base);
    for (const char* folder : c.folders) fs::create_directories(base / folder);
    EXPECT_EQ(InstallFiles::dataFolderFor((base / c.executable).string(), "../share/lumeno/"),
              (base / c.expected).string())
        << c.name;
  }
  fs::remove_all(root);
}

TEST(DataFolder, TheFilesAreReadFromTheFolderFound) {
  const fs::path root = fs::temp_directory_path() / ("lumeno_data_read_" + std::to_string(::getpid()));
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share/lumeno/sounds");
  std::ofstream(root / "share/lumeno/sounds/a.mp3") << "mp3";
  InstallFiles files(InstallFiles::dataFolderFor((root / "bin").string(), "../share/lumeno/"));
  EXPECT_EQ(files.installFolder(), (root / "share/lumeno/").string());
  EXPECT_EQ(files.readInstallFile("sounds/a.mp3"), (std::vector<std::uint8_t>{'m', 'p', '3'}));
  EXPECT_TRUE(files.folderExists("sounds/"));
  fs::remove_all(root);
}

}  // namespace
