// The real file layer, with fsync and rename seen on their way to the C library (linked with --wrap):
// a save must sync the new file's whole text, then rename it over the old one, then sync the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace {

struct Call {
  std::string op;    // "fsync file", "fsync folder", "rename"
  std::string path;  // the file synced, or the rename's source
  long long size = -1;  // a synced file's size on disk at the sync
};
std::vector<Call>& calls() {
  static std::vector<Call> c;
  return c;
}

std::string pathOf(int fd) {
  char buf[4096];
  ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : "";
}

}  // namespace

extern "C" {
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);

int __wrap_fsync(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  calls().push_back({S_ISDIR(st.st_mode) ? "fsync folder" : "fsync file", pathOf(fd), (long long)st.st_size});
  return __real_fsync(fd);
}

int __wrap_rename(const char* from, const char* to) {
  calls().push_back({"rename", std::filesystem::weakly_canonical(from).string() + " -> " + to});
  return __real_rename(from, to);
}
}

namespace {

class DurableSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ll-disk-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    dir = std::filesystem::canonical(pattern).string();
    calls().clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(DurableSaveTest, SyncsTheWholeNewFileThenRenamesThenSyncsTheFolder) {
  pf::FileSystem fs("", dir);
  const std::string text(100000, 'x');  // more than the C library buffers at once
  ASSERT_TRUE(fs.write(pf::Folder::Documents, "userData.json", "old"));
  calls().clear();
  ASSERT_TRUE(fs.write(pf::Folder::Documents, "userData.json", text));

  int fileSync = -1, rename = -1, folderSync = -1;
  for (size_t i = 0; i < calls().size(); ++i) {
    const Call& c = calls()[i];
    if (c.op == "fsync file" && fileSync < 0) fileSync = int(i);
    if (c.op == "rename" && rename < 0) rename = int(i);
    if (c.op == "fsync folder" && rename >= 0 && folderSync < 0) folderSync = int(i);
  }
  ASSERT_GE(fileSync, 0) << "the new file is never synced";
  ASSERT_GE(rename, 0) << "the new file is never renamed into place";
  ASSERT_GE(folderSync, 0) << "the folder is not synced after the rename";
  EXPECT_LT(fileSync, rename) << "the rename comes before the file's sync";
  const Call& synced = calls()[size_t(fileSync)];
  EXPECT_EQ(synced.size, (long long)text.size()) << "part of the text was still in memory at the sync";
  EXPECT_EQ(calls()[size_t(rename)].path, synced.path + " -> " + dir + "/userData.json")
      << "the file synced is not the one renamed over the record";
  EXPECT_EQ(calls()[size_t(folderSync)].path, dir);

  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"userData.json"}) << "a temporary file was left behind";
}

}  // namespace
