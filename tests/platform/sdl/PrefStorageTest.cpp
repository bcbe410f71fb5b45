// The private storage folder on real files: whole-file replacement through a
// fresh temporary name, plain names only, bounded reads, and files that
// cannot be used kept as they are until the learner changes the setting.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/PrefStorage.h"

using lumeno::platform::PrefStorage;
using IfHeld = lumeno::platform::Storage::IfHeld;
namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PrefStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("lumeno_pref_test_" + std::to_string(::getpid()));
    fs::remove_all(base);
    folder = base / "private";
    fs::create_directories(folder);
    lumeno::platform::setLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    lumeno::platform::setLogSink({});
    fs::permissions(base, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(base);
  }

  std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::size_t linesWith(const std::string& part) const {
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }

  fs::path base;
  fs::path folder;
  std::vector<std::string> log;
};

TEST_F(PrefStorageTest, SavesReplaceTheWholeFileAndLeaveNothingElse) {
  PrefStorage storage(folder.string());
  EXPECT_FALSE(storage.read("mailAddress.ini").has_value());
  ASSERT_TRUE(storage.save("mailAddress.ini", "12345", IfHeld::Keep));
  EXPECT_EQ(storage.read("mailAddress.ini"), "12345");
  ASSERT_TRUE(storage.save("mailAddress.ini", "4", IfHeld::Keep));  // shorter: no tail of the old text
  EXPECT_EQ(storage.read("mailAddress.ini"), "4");
  ASSERT_TRUE(storage.save("empty.txt", "", IfHeld::Keep));
  EXPECT_EQ(storage.read("empty.txt"), "");
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"empty.txt", "mailAddress.ini"}));
  EXPECT_TRUE(log.empty());
}

// A write that fails half-way (here the process may not write more than a few
// bytes to any file, as on a full disk): the old text stays, no temporary
// file is left, and the log says why once, however often the save is tried.
TEST_F(PrefStorageTest, AFailedWriteKeepsTheOldTextAndIsLoggedOnce) {
  PrefStorage storage(folder.string());
  ASSERT_TRUE(storage.save("mailAddress.ini", "3", IfHeld::Keep));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::vector<bool> saved;
  for (int attempt = 0; attempt < 3; ++attempt) saved.push_back(storage.save("mailAddress.ini", "123456789", IfHeld::Keep));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(saved, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(storage.read("mailAddress.ini"), "3");
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"mailAddress.ini"})) << "no temporary file left";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot save mailAddress.ini"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("File too large"), std::string::npos) << log[0];
  // Room again: the next save works.
  EXPECT_TRUE(storage.save("mailAddress.ini", "123456789", IfHeld::Keep));
  EXPECT_EQ(storage.read("mailAddress.ini"), "123456789");
}

// What lay in the way of the fixed "<name>.new" that saves once wrote first:
// a link planted there is not written through, and a folder left there
// neither stops the save nor is named as its reason.
TEST_F(PrefStorageTest, NothingPlantedBesideTheFileIsWrittenThrough) {
  std::ofstream(base / "target.txt") << "keep";
  fs::create_symlink(base / "target.txt", folder / "dialect.ini.new");
  fs::create_directory(folder / "mailAddress.ini.new");
  PrefStorage storage(folder.string());
  EXPECT_TRUE(storage.save("dialect.ini", "A", IfHeld::Keep));
  EXPECT_TRUE(storage.save("mailAddress.ini", "2", IfHeld::Keep));
  EXPECT_EQ(fileText(base / "target.txt"), "keep");
  EXPECT_EQ(storage.read("dialect.ini"), "A");
  EXPECT_EQ(storage.read("mailAddress.ini"), "2");
  EXPECT_TRUE(log.empty()) << log.front();
}

// A folder where the file itself should be is the real reason a save fails.
TEST_F(PrefStorageTest, AFolderInThePlaceOfTheFileIsTheReasonGiven) {
  fs::create_directory(folder / "dialect.ini");
  PrefStorage storage(folder.string());
  EXPECT_FALSE(storage.save("dialect.ini", "A", IfHeld::Keep));
  EXPECT_TRUE(fs::is_directory(folder / "dialect.ini"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("(a folder is in its place)"), std::string::npos) << log[0];
}

// Two running instances saving the same file at the same time: every save
// lands whole, and neither leaves a temporary file behind.
TEST_F(PrefStorageTest, TwoInstancesSavingTogetherEachSaveWhole) {
  constexpr int Saves = 200;
  const std::string texts[2] = {std::string(300, 'a'), std::string(200, 'b')};
  std::vector<pid_t> children;
  for (const std::string& text : texts) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      lumeno::platform::setLogSink([](std::string_view) { _exit(3); });
      PrefStorage storage(folder.string());
      for (int i = 0; i < Saves; ++i) {
        if (!storage.save("mailAddress.ini", text, IfHeld::Keep)) _exit(1);
        const auto now = storage.read("mailAddress.ini");
        if (!now || (*now != texts[0] && *now != texts[1])) _exit(2);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  const std::string last = fileText(folder / "mailAddress.ini");
  EXPECT_TRUE(last == texts[0] || last == texts[1]) << last.size();
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"mailAddress.ini"}));
}

// A file that exists but cannot be read is kept as it is: the run goes on
// without it, an automatic save leaves it, and the learner's own change sets
// it aside (under a name beside it, whole) before the new text is written.
// Each is said once in the log.
TEST_F(PrefStorageTest, AFileThatCannotBeReadIsKeptUntilTheLearnerChangesIt) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder is in its place"},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "it is not a plain file"},
      {"one byte over the bound",
       [](const fs::path& p) { std::ofstream(p) << std::string(PrefStorage::MaxFileBytes + 1, 'S'); },
       "it is larger than 16 KiB"},
      {"a gigabyte",
       [](const fs::path& p) {
         std::ofstream(p) << "A";
         fs::resize_file(p, 1ull << 30);
       },
       "it is larger than 16 KiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    log.clear();
    const fs::path file = folder / "dialect.ini";
    c.make(file);
    const auto kind = fs::symlink_status(file).type();
    const auto size = fs::is_regular_file(file) ? fs::file_size(file) : 0;

    PrefStorage storage(folder.string());
    EXPECT_FALSE(storage.read("dialect.ini").has_value());
    EXPECT_TRUE(storage.isHeld("dialect.ini"));
    EXPECT_FALSE(storage.read("dialect.ini").has_value());
    EXPECT_FALSE(storage.save("dialect.ini", "A", IfHeld::Keep));
    EXPECT_EQ(fs::symlink_status(file).type(), kind) << "kept as it is";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot read dialect.ini"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(c.reason), std::string::npos) << log[0];

    EXPECT_TRUE(storage.save("dialect.ini", "A", IfHeld::SetAside));
    EXPECT_EQ(fs::symlink_status(folder / "dialect.ini.damaged").type(), kind) << "set aside whole";
    if (size) {
      EXPECT_EQ(fs::file_size(folder / "dialect.ini.damaged"), size);
    }
    EXPECT_EQ(storage.read("dialect.ini"), "A");
    EXPECT_FALSE(storage.isHeld("dialect.ini"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("is kept as dialect.ini.damaged"), std::string::npos) << log[1];
  }
}

// A file the user may not read (mode 000). Root reads it anyway, so then
// the check runs in a child process that has given up root.
TEST_F(PrefStorageTest, AFileWithoutReadPermissionIsKeptAndNotWrittenOver) {
  std::ofstream(folder / "mailAddress.ini") << "3";
  fs::permissions(folder / "mailAddress.ini", fs::perms::none);
  const uid_t user = geteuid() == 0 ? 65534 : geteuid();
  if (geteuid() == 0) {
    ASSERT_EQ(chown(base.c_str(), user, user), 0);
    ASSERT_EQ(chown(folder.c_str(), user, user), 0);
    ASSERT_EQ(chown((folder / "mailAddress.ini").c_str(), user, user), 0);
  }
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 && (setgid(user) != 0 || setuid(user) != 0)) _exit(9);
    std::string lines;
    lumeno::platform::setLogSink([&](std::string_view line) { lines.append(line).append("\n"); });
    PrefStorage storage(folder.string());
    int code = 0;
    if (storage.read("mailAddress.ini").has_value()) code |= 1;
    if (storage.save("mailAddress.ini", "4", IfHeld::Keep)) code |= 2;
    if (storage.save("mailAddress.ini", "5", IfHeld::Keep)) code |= 2;
    if (write(pipeEnds[1], lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) code |= 8;
    _exit(code);
  }
  close(pipeEnds[1]);
  std::string lines;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it was read, 2: it was written over";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
  EXPECT_NE(lines.find("cannot read mailAddress.ini"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Permission denied"), std::string::npos) << lines;
  fs::permissions(folder / "mailAddress.ini", fs::perms::owner_read);
  EXPECT_EQ(fileText(folder / "mailAddress.ini"), "3");
}

// A reader that finds the text unusable holds the file in the same way; a
// file set aside in an earlier run is never written over.
TEST_F(PrefStorageTest, ADamagedFileIsSetAsideBesideEarlierOnes) {
  std::ofstream(folder / "dialect.ini") << "garbage";
  std::ofstream(folder / "dialect.ini.damaged") << "older";
  PrefStorage storage(folder.string());
  ASSERT_EQ(storage.read("dialect.ini"), "garbage");
  storage.hold("dialect.ini", "it holds no reading choice");
  storage.hold("dialect.ini", "it holds no reading choice");
  EXPECT_FALSE(storage.read("dialect.ini").has_value());
  EXPECT_FALSE(storage.save("dialect.ini", "S", IfHeld::Keep));
  EXPECT_EQ(fileText(folder / "dialect.ini"), "garbage");
  EXPECT_TRUE(storage.save("dialect.ini", "S", IfHeld::SetAside));
  EXPECT_EQ(fileText(folder / "dialect.ini.damaged"), "older");
  EXPECT_EQ(fileText(folder / "dialect.ini.damaged-2"), "garbage");
  EXPECT_EQ(fileText(folder / "dialect.ini"), "S");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("dialect.ini in the private storage folder"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("is damaged (it holds no reading choice)"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("kept as dialect.ini.damaged-2"), std::string::npos) << log[1];
  // Held no more: the next save is a plain one.
  EXPECT_TRUE(storage.save("dialect.ini", "A", IfHeld::Keep));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"dialect.ini", "dialect.ini.damaged", "dialect.ini.damaged-2"}));
}

// Temporary files of a run that was killed mid-save go at the next start,
// once they are an hour old; anything else stays.
TEST_F(PrefStorageTest, OldTemporaryFilesOfAKilledSaveAreRemovedAtStart) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  const char* files[] = {"dialect.ini.new-0123abcd", "dialect.ini.new-89abcdef", "dialect.ini.new-12",
                         "dialect.ini.new", "notes.new-0123abcd.txt", "dialect.ini"};
  for (const char* name : files) std::ofstream(folder / name) << "x";
  for (const char* name : files) fs::last_write_time(folder / name, old);
  std::ofstream(folder / "mailAddress.ini.new-00000000") << "saving now";  // another instance, this minute
  PrefStorage storage(folder.string());
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"dialect.ini", "dialect.ini.new", "dialect.ini.new-12",
                                                       "mailAddress.ini.new-00000000", "notes.new-0123abcd.txt"}));
  for (const char* name : {"dialect.ini.new-0123abcd", "a.new-ABCDEF01"})
    EXPECT_TRUE(PrefStorage::isTemporaryName(name)) << name;
  for (const char* name : {"dialect.ini", ".new-01234567", "a.new-0123456", "a.new-0123456g", "a.new-012345678"})
    EXPECT_FALSE(PrefStorage::isTemporaryName(name)) << name;
}

// Removing a file whose work is done: the name alone goes (never what a
// link there points to), a file that is not there counts as removed, a held
// file is never removed, and a failure is said once.
TEST_F(PrefStorageTest, RemovingTakesTheNameAloneAndNeverAHeldFile) {
  PrefStorage storage(folder.string());
  ASSERT_TRUE(storage.save("pendingSignup.txt", "a", IfHeld::Keep));
  EXPECT_TRUE(storage.remove("pendingSignup.txt"));
  EXPECT_TRUE(storage.remove("pendingSignup.txt")) << "none there: nothing to do";
  std::ofstream(base / "target.txt") << "keep";
  fs::create_symlink(base / "target.txt", folder / "linked.txt");
  EXPECT_TRUE(storage.remove("linked.txt"));
  EXPECT_EQ(fileText(base / "target.txt"), "keep");
  EXPECT_TRUE(namesIn(folder).empty());
  EXPECT_TRUE(log.empty()) << log.front();

  std::ofstream(folder / "damaged.txt") << "???";
  ASSERT_EQ(storage.read("damaged.txt"), "???");
  storage.hold("damaged.txt", "it holds no whole sign-up");
  EXPECT_FALSE(storage.remove("damaged.txt"));
  EXPECT_EQ(fileText(folder / "damaged.txt"), "???");

  fs::create_directory(folder / "pendingSignup.txt");  // cannot be unlinked
  log.clear();
  EXPECT_FALSE(storage.remove("pendingSignup.txt"));
  EXPECT_FALSE(storage.remove("pendingSignup.txt"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot remove pendingSignup.txt"), std::string::npos) << log[0];
  EXPECT_TRUE(fs::is_directory(folder / "pendingSignup.txt"));
}

TEST_F(PrefStorageTest, OnlyPlainFileNamesAreUsed) {
  PrefStorage storage(folder.string());
  std::ofstream(base / "outside.txt") << "keep";
  for (const std::string name : {"", ".", "..", "../outside.txt", "sub/file.txt", "sub\\file.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(storage.save(name, "x", IfHeld::Keep));
    EXPECT_FALSE(storage.read(name).has_value());
  }
  EXPECT_TRUE(namesIn(folder).empty());
  EXPECT_EQ(fileText(base / "outside.txt"), "keep");
}

TEST_F(PrefStorageTest, AFolderThatDoesNotExistStoresNothing) {
  PrefStorage storage((base / "missing").string());
  EXPECT_FALSE(storage.save("mailAddress.ini", "1", IfHeld::Keep));
  EXPECT_FALSE(storage.read("mailAddress.ini").has_value());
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
  ASSERT_TRUE(storage.save("mailAddress.ini", "2", IfHeld::Keep));
  EXPECT_EQ(fileText(expected / "mailAddress.ini"), "2");
}

}  // namespace
