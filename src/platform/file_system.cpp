/*
 * Gives whole-file access to two folders. Each operation first resolves its name through path(),
 * which yields nothing for a refused name, and then works on the joined path through the
 * replaceable file steps or stat. Changes to a target also consult the set of paths left alone,
 * while reads ignore it.
 */
#include "platform/file_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace pf {

std::optional<std::string> joinInFolder(const std::string& folder, const std::string& name) {
  bool bad = name.empty() || name.front() == '/' || name.find('\0') != std::string::npos;
  // Walks the components between slashes: "a/../b" is refused at its second one, while "a..b" is a
  // single component and passes.
  for (size_t start = 0; !bad && start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) bad = true;
    start = end + 1;
  }
  if (bad) {
    log("files: refused the name \"" + name + "\"");
    return std::nullopt;
  }
  // With no folder the name stands alone and resolves against the working directory.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileSystem::FileSystem(std::string resourceDir, std::string documentsDir, std::shared_ptr<FileOps> ops)
    : resources_(std::move(resourceDir)), documents_(std::move(documentsDir)), ops_(std::move(ops)) {}

std::unique_ptr<FileSystem> FileSystem::withoutFolders() {
  auto files = std::make_unique<FileSystem>("", "");
  // Makes path() refuse every name before any joining takes place.
  files->noFolders_ = true;
  return files;
}

FileSystem::~FileSystem() {
  if (!ownsDocuments_ || documents_.empty()) return;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(documents_, ec);
}

namespace {
FileRead unreadable(std::string why) { return {FileRead::Outcome::Unreadable, "", std::move(why)}; }
FileRead unreadable(int err) { return unreadable(std::error_code(err, std::generic_category()).message()); }
}  // namespace

FileRead FileSystem::readFile(Folder f, const std::string& name) const {
  auto p = path(f, name);
  // A refused name reads as Missing, the default outcome.
  if (!p) return {};
  struct stat st {};
  if (::stat(p->c_str(), &st) != 0) {
    // Saved at once, because the lstat() below may change errno.
    int err = errno;
    struct stat link {};
    // lstat() looks at the link itself, so it succeeds for a dangling link where stat() fails with
    // ENOENT.
    bool named = ::lstat(p->c_str(), &link) == 0;
    if (!named && (err == ENOENT || err == ENOTDIR)) return {};
    // A link whose file is away (a card not in its slot) still holds the record's place.
    return err == ENOENT ? unreadable("a link to a missing file") : unreadable(err);
  }
  if (S_ISDIR(st.st_mode)) return unreadable(EISDIR);
  // Opening a pipe, for example, could block until a writer appears.
  if (!S_ISREG(st.st_mode)) return unreadable("not a regular file");
  FileRead r;
  if (!ops_->readAll(*p, r.text)) {
    // The file may vanish between stat() and the read, which then still counts as missing.
    int err = errno;
    return err == ENOENT ? FileRead{} : unreadable(err);
  }
  r.outcome = FileRead::Outcome::Read;
  return r;
}

std::optional<std::string> FileSystem::read(Folder f, const std::string& name) const {
  FileRead r = readFile(f, name);
  if (r.outcome != FileRead::Outcome::Read) return std::nullopt;
  return std::move(r.text);
}

bool FileSystem::exists(Folder f, const std::string& name) const {
  auto p = path(f, name);
  struct stat st {};
  return p && ::stat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
// The folder of a path, and the temporary file that a write of it goes through.
struct WritePaths {
  std::string dir, temp;
};
WritePaths writePaths(const std::string& target) {
  size_t slash = target.rfind('/');
  // "docs/save.json" gives the folder "docs" and the temporary file "docs/.save.json.tmp"; a bare
  // "save" gives "." and ".save.tmp". Staying in the target's folder keeps the rename within one
  // directory, where it can replace the target in one step.
  std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  return {dir, (slash == std::string::npos ? "" : dir + "/") + "." + base + ".tmp"};
}
}  // namespace

void FileSystem::removeLeftoverOfWrite(Folder f, const std::string& name) {
  auto target = path(f, name);
  if (!target) return;
  std::string temp = writePaths(*target).temp;
  struct stat st {};
  if (::stat(temp.c_str(), &st) != 0) return;
  if (ops_->remove(temp)) log("files: removed " + temp + ", left by a write that did not finish");
}

bool FileSystem::write(Folder f, const std::string& name, const std::string& text) {
  auto target = path(f, name);
  if (!target || leftAlone_.count(*target)) return false;
  auto [dir, temp] = writePaths(*target);

  auto fail = [&](const char* step) {
    log("files: writing " + *target + " failed at " + step);
    return false;
  };
  std::FILE* file = ops_->open(temp);
  if (!file) return fail("open");
  // Holds the first step that failed; later steps are skipped, so the target is replaced only by a
  // complete, synced file.
  const char* failed = nullptr;
  if (!ops_->write(file, text)) failed = "write";
  else if (!ops_->flush(file)) failed = "flush";
  else if (!ops_->sync(file)) failed = "sync";
  // Closed whatever happened before, so the stream does not leak; an earlier failure keeps its
  // name in the log.
  bool closed = ops_->close(file);
  if (!failed && !closed) failed = "close";
  if (!failed && !ops_->rename(temp, *target)) failed = "rename";
  if (failed) {
    // Clears the partial file; its own result is ignored, as the write has failed already.
    ops_->remove(temp);
    return fail(failed);
  }
  if (!ops_->syncFolder(dir)) return fail("folder sync");
  return true;
}

bool FileSystem::remove(Folder f, const std::string& name) {
  auto p = path(f, name);
  return p && !leftAlone_.count(*p) && ops_->remove(*p);
}

bool FileSystem::rename(Folder f, const std::string& from, const std::string& to) {
  auto a = path(f, from), b = path(f, to);
  // Both names are checked, since a rename removes the one and may overwrite the other.
  return a && b && !leftAlone_.count(*a) && !leftAlone_.count(*b) && ops_->rename(*a, *b);
}

void FileSystem::leaveAlone(Folder f, const std::string& name) {
  // The joined path is the key, so the same name in the other folder is unaffected unless both
  // folders are the same.
  if (auto p = path(f, name)) leftAlone_.insert(*p);
}

bool FileSystem::isLeftAlone(Folder f, const std::string& name) const {
  auto p = path(f, name);
  return p && leftAlone_.count(*p);
}

}  // namespace pf
