/*
 * Exercises FileSystem on two scratch folders, with its file operations routed through an object
 * that can fail or throw at a chosen step. A test picks the step, writes, and then looks into the
 * folder directly as well as through FileSystem. The central rule is that a save leaves either the
 * old text or the new text whole under the record's name, and no temporary file after a failure it
 * reports. Other tests cover names that leave the folder, reads that cannot succeed and names
 * locked against change. Log lines are caught in each test, since refusals and failures are
 * expected to leave one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>

#include "platform/file_system.h"
#include "platform/log.h"
#include "scratch_folder.h"

using namespace pf;

namespace {

// Makes one step of the atomic write fail, or "crash": throw, so that nothing after it runs, as when
// the process dies there.
class FaultyOps : public PosixFileOps {
 public:
  // Compared as exact text with the names the overrides give to hit; a misspelt step would fail
  // nothing.
  std::string failAt;
  bool crash = false;
  // An errno value; 0 lets reads through.
  int readError = 0;  // every read fails with it

  bool readAll(const std::string& p, std::string& text) override {
    if (!readError) return PosixFileOps::readAll(p, text);
    // The reason reported for a failed read comes from errno, so EIO set here must surface as
    // "Input/output error".
    errno = readError;
    return false;
  }
  std::FILE* open(const std::string& p) override { return hit("open") ? nullptr : PosixFileOps::open(p); }
  // The trailing "&& false" reports failure even though the half write itself worked: of newText's
  // 62 characters, 31 reach the file. In a crash hit throws first, so then nothing is written.
  bool write(std::FILE* f, std::string_view d) override {
    // Half the text reaches the file before the failure, as with a full disk.
    if (hit("write")) return PosixFileOps::write(f, d.substr(0, d.size() / 2)) && false;
    return PosixFileOps::write(f, d);
  }
  // hit is asked first, so a failing step skips the real call; sync, rename and syncFolder work
  // the same way.
  bool flush(std::FILE* f) override { return !hit("flush") && PosixFileOps::flush(f); }
  bool sync(std::FILE* f) override { return !hit("sync") && PosixFileOps::sync(f); }
  bool close(std::FILE* f) override {
    // The real close runs even when a failure is wanted, so the handle is not leaked; only a crash
    // skips it.
    bool failed = hit("close");
    return PosixFileOps::close(f) && !failed;
  }
  bool rename(const std::string& a, const std::string& b) override { return !hit("rename") && PosixFileOps::rename(a, b); }
  bool syncFolder(const std::string& d) override { return !hit("syncFolder") && PosixFileOps::syncFolder(d); }

  // A type of its own, so that EXPECT_THROW cannot mistake another exception for the planned one.
  struct Crash {};

 private:
  // Steps other than the chosen one return false here and run for real, so the disk is in the
  // state that step would find.
  bool hit(const char* step) {
    if (failAt != step) return false;
    if (crash) throw Crash{};
    return true;
  }
};

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown has to take it off before the fixture is gone.
    setLogSink([this](const std::string& l) { console.push_back(l); });
    docs.put("userData.json", oldText);
  }
  void TearDown() override { setLogSink(nullptr); }

  ScratchFolder res, docs;
  // Shared with files, so a test can change the fault after files has been built.
  std::shared_ptr<FaultyOps> ops = std::make_shared<FaultyOps>();
  // Members are built in the order declared, so the folders and ops must stand above this one.
  FileSystem files{res.path(), docs.path(), ops};
  std::vector<std::string> console;
  const std::string oldText = R"({"dataVersion":"2.0","isMusic":true})";
  const std::string newText = R"({"dataVersion":"2.0","isMusic":false,"lettersCompleted":3.125})";
};

TEST_F(FilesTest, WriteReplacesTheFileWhole) {
  EXPECT_TRUE(files.write(Folder::Documents, "userData.json", newText));
  EXPECT_EQ(files.read(Folder::Documents, "userData.json"), newText);
  // A single name in the folder shows that the temporary file did not stay behind.
  EXPECT_EQ(docs.names(), std::vector<std::string>{"userData.json"});
  EXPECT_TRUE(files.write(Folder::Documents, "fresh.json", "{}"));
  EXPECT_EQ(docs.get("fresh.json"), "{}");
}

TEST_F(FilesTest, FailedStepKeepsTheOldFileAndNoTemporary) {
  // "syncFolder" is not in the list, because by then the new file is already in place.
  for (const char* step : {"open", "write", "flush", "sync", "close", "rename"}) {
    SCOPED_TRACE(step);
    ops->failAt = step;
    // Emptied each round, so the one line counted below belongs to this step.
    console.clear();
    EXPECT_FALSE(files.write(Folder::Documents, "userData.json", newText));
    EXPECT_EQ(docs.get("userData.json"), oldText);
    EXPECT_EQ(docs.names(), std::vector<std::string>{"userData.json"});
    EXPECT_EQ(console.size(), 1u);
  }
}

TEST_F(FilesTest, FailedFirstWriteLeavesNoFile) {
  ops->failAt = "sync";
  EXPECT_FALSE(files.write(Folder::Documents, "new.json", newText));
  EXPECT_FALSE(files.exists(Folder::Documents, "new.json"));
  EXPECT_EQ(docs.names(), std::vector<std::string>{"userData.json"});
}

TEST_F(FilesTest, FailedFolderSyncReportsAfterTheRename) {
  ops->failAt = "syncFolder";
  // Here false does not mean that the old text is still there: the rename is done, and only the
  // sync of the folder failed.
  EXPECT_FALSE(files.write(Folder::Documents, "userData.json", newText));
  EXPECT_EQ(docs.get("userData.json"), newText);
}

TEST_F(FilesTest, CrashAtAnyStepLeavesTheOldOrTheNewRecordWhole) {
  struct Case {
    const char* step;
    // True only for the step after the rename. A crash at "rename" throws before the real call, so
    // the old text stays.
    bool newInPlace;
  } cases[] = {{"open", false}, {"write", false}, {"flush", false}, {"sync", false},
               {"close", false}, {"rename", false}, {"syncFolder", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // The round before ended with the new text, so the old one is laid down again.
    docs.put("userData.json", oldText);
    ops->failAt = c.step;
    ops->crash = true;
    EXPECT_THROW(files.write(Folder::Documents, "userData.json", newText), FaultyOps::Crash);
    EXPECT_EQ(docs.get("userData.json"), c.newInPlace ? newText : oldText);

    // The next run finds what the crash left behind, temporary file included, and saves over it.
    FileSystem next(res.path(), docs.path());
    EXPECT_EQ(next.read(Folder::Documents, "userData.json"), c.newInPlace ? newText : oldText);
    EXPECT_TRUE(next.write(Folder::Documents, "userData.json", newText));
    EXPECT_EQ(next.read(Folder::Documents, "userData.json"), newText);
    EXPECT_EQ(docs.names(), std::vector<std::string>{"userData.json"});
  }
}

TEST_F(FilesTest, NamesThatLeaveTheFolderAreRefused) {
  res.put("data/lang_en.json", "{}");
  // Besides plain climbs and an absolute path, the names include one that goes down before it
  // climbs out and one that resolves to the folder itself.
  for (const char* name : {"", "..", "../userData.json", "data/../../x", "data/..", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    console.clear();
    EXPECT_FALSE(files.read(Folder::Resources, name));
    EXPECT_FALSE(files.write(Folder::Documents, name, "x"));
    // The source is a good name that exists, so the refusal can only come from the target.
    EXPECT_FALSE(files.rename(Folder::Documents, "userData.json", name));
    // One line for each of the three refused calls.
    EXPECT_EQ(console.size(), 3u);
  }
  EXPECT_EQ(docs.get("userData.json"), oldText);
  for (const char* name : {"data/lang_en.json", "./data/lang_en.json", "data//lang_en.json"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.read(Folder::Resources, name), "{}");
  }
  EXPECT_TRUE(files.write(Folder::Documents, "..notes", "x")) << "a name that only begins with dots stays inside";
  EXPECT_EQ(docs.get("..notes"), "x");
}

TEST_F(FilesTest, AReadTellsAMissingFileFromOneThatIsThereButCannotBeRead) {
  using Outcome = FileRead::Outcome;
  const std::string record = docs / "userData.json";
  struct Case {
    const char* what;
    // Turns the freshly written record into the state the row describes.
    std::function<void()> lay;
    Outcome outcome;
    const char* why;
    bool unprivileged = false;  // root reads it all the same
  } cases[] = {
      {"a readable file", [] {}, Outcome::Read, ""},
      {"no file", [&] { std::filesystem::remove(record); }, Outcome::Missing, ""},
      {"a folder in its place",
       [&] {
         std::filesystem::remove(record);
         std::filesystem::create_directory(record);
       },
       Outcome::Unreadable, "Is a directory"},
      {"a link to a missing file",
       [&] {
         // The link's target is never made. The name is taken all the same, so the outcome is
         // Unreadable and not Missing.
         std::filesystem::remove(record);
         std::filesystem::create_symlink(docs / "away.json", record);
       },
       Outcome::Unreadable, "a link to a missing file"},
      {"a named pipe",
       [&] {
         // A plain open of a pipe for reading waits for a writer, so the kind of file has to be
         // known before it is opened or the test would hang.
         std::filesystem::remove(record);
         ::mkfifo(record.c_str(), 0600);
       },
       Outcome::Unreadable, "not a regular file"},
      {"a read error", [&] { ops->readError = EIO; }, Outcome::Unreadable, "Input/output error"},
      {"a refused open", [&] { ops->readError = EACCES; }, Outcome::Unreadable, "Permission denied"},
      {"mode 000", [&] { ::chmod(record.c_str(), 0); }, Outcome::Unreadable, "Permission denied", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unprivileged && ::geteuid() == 0) {
      std::cout << "note: the row \"" << c.what << "\" is left out: root reads the file whatever its mode\n";
      continue;
    }
    // Clears whatever the last row left, be it a folder, link or pipe, since writing over a link
    // or pipe would not give a plain file. Mode 000 is no obstacle: removal needs rights on the
    // folder, not on the file.
    std::filesystem::remove_all(record);
    docs.put("userData.json", oldText);
    // Reset before lay runs, because lay may set it.
    ops->readError = 0;
    c.lay();
    FileRead r = files.readFile(Folder::Documents, "userData.json");
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.why, c.why);
    EXPECT_EQ(r.text, c.outcome == Outcome::Read ? oldText : "");
    // read folds Missing and Unreadable into one empty result; only readFile tells them apart.
    EXPECT_EQ(files.read(Folder::Documents, "userData.json").has_value(), c.outcome == Outcome::Read);
  }
  ::chmod(record.c_str(), 0600);
}

TEST_F(FilesTest, ANameLeftAloneIsNeitherWrittenRenamedNorRemoved) {
  docs.put("other.json", "{}");
  files.leaveAlone(Folder::Documents, "userData.json");
  EXPECT_TRUE(files.isLeftAlone(Folder::Documents, "userData.json"));
  EXPECT_FALSE(files.isLeftAlone(Folder::Documents, "other.json"));
  // The mark belongs to a folder and a name together, not to the name alone.
  EXPECT_FALSE(files.isLeftAlone(Folder::Resources, "userData.json"));
  EXPECT_FALSE(files.write(Folder::Documents, "userData.json", newText));
  // Refused as the target, since the rename would replace the record, and on the next line as the
  // source.
  EXPECT_FALSE(files.rename(Folder::Documents, "other.json", "userData.json"));
  EXPECT_FALSE(files.rename(Folder::Documents, "userData.json", "kept.json"));
  EXPECT_FALSE(files.remove(Folder::Documents, "userData.json"));
  EXPECT_EQ(docs.get("userData.json"), oldText);
  EXPECT_EQ(docs.names(), (std::vector<std::string>{"other.json", "userData.json"}));
  EXPECT_TRUE(files.write(Folder::Documents, "other.json", newText)) << "other names are written as before";
  EXPECT_EQ(files.read(Folder::Documents, "userData.json"), oldText) << "and it is still read";
}

TEST_F(FilesTest, FoldersReadRemoveAndRename) {
  res.put("data/userData.json", "{}");
  EXPECT_EQ(files.read(Folder::Resources, "data/userData.json"), "{}");
  // The same name in the other folder is not found: one folder does not stand in for the other.
  EXPECT_FALSE(files.read(Folder::Documents, "data/userData.json"));
  EXPECT_FALSE(files.read(Folder::Resources, "data")) << "a folder is not a file";
  EXPECT_FALSE(files.exists(Folder::Resources, "data"));

  // A record that does not decode is kept aside under another name.
  EXPECT_TRUE(files.rename(Folder::Documents, "userData.json", "userData.json.bad"));
  EXPECT_FALSE(files.exists(Folder::Documents, "userData.json"));
  EXPECT_EQ(files.read(Folder::Documents, "userData.json.bad"), oldText);
  EXPECT_TRUE(files.remove(Folder::Documents, "userData.json.bad"));
  // Nothing is left to remove, and that counts as failure.
  EXPECT_FALSE(files.remove(Folder::Documents, "userData.json.bad"));
  EXPECT_TRUE(docs.names().empty());
}

}  // namespace
