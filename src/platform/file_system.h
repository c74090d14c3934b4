#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/file_ops.h"

namespace pf {

enum class Folder { Resources, Documents };

// The folder joined with a name the app gives, or nothing (and a console line) for a name that would
// leave the folder: empty, absolute, or with a ".." component.
std::optional<std::string> joinInFolder(const std::string& folder, const std::string& name);

// What reading a whole file found: its bytes, no file of the name, or a file that is there (a folder,
// a link to nothing, ... included) but cannot be read.
struct FileRead {
  enum class Outcome { Read, Missing, Unreadable };
  Outcome outcome = Outcome::Missing;
  std::string text;  // the bytes, when read
  std::string why;   // what stood in the way, when unreadable ("Permission denied", "Is a directory")
};

// Whole-file access to the packaged resources and the user's documents.
class FileSystem {
 public:
  FileSystem(std::string resourceDir, std::string documentsDir, std::shared_ptr<FileOps> ops = posixFileOps());
  // Removes the documents folder with everything in it when this goes (the headless host's scratch folder).
  void removeDocumentsOnDestroy() { ownsDocuments_ = true; }
  // Files of no folder at all: nothing reads, exists or is written (the null services' files).
  static std::unique_ptr<FileSystem> withoutFolders();
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  const std::string& folder(Folder f) const { return f == Folder::Resources ? resources_ : documents_; }
  // Nothing for a name that would leave its folder, and for every name when there are no folders.
  std::optional<std::string> path(Folder f, const std::string& name) const {
    if (noFolders_) return std::nullopt;
    return joinInFolder(folder(f), name);
  }

  FileRead readFile(Folder f, const std::string& name) const;
  // The bytes, or nothing whether the file is missing or cannot be read.
  std::optional<std::string> read(Folder f, const std::string& name) const;
  bool exists(Folder f, const std::string& name) const;
  // Atomic and durable: a temporary file beside the target is written, synced and renamed over it, and
  // the folder synced. A failure before the rename leaves the old file whole and no temporary file.
  // False also when the final folder sync fails: the new text is then in place but maybe not on disk.
  bool write(Folder f, const std::string& name, const std::string& text);
  // Removes the temporary file that a write of the name interrupted by a power cut, or one that could
  // not clean up after itself, left behind.
  void removeLeftoverOfWrite(Folder f, const std::string& name);
  bool remove(Folder f, const std::string& name);
  // Replaces any file of the new name.
  bool rename(Folder f, const std::string& from, const std::string& to);

  // From now on the name is neither written, renamed (either way) nor removed: those calls return false
  // and do nothing. For a stored file that could not be read, which must not be replaced by a file
  // made without it.
  void leaveAlone(Folder f, const std::string& name);
  bool isLeftAlone(Folder f, const std::string& name) const;

  void setFileOps(std::shared_ptr<FileOps> ops) { ops_ = std::move(ops); }

 private:
  std::string resources_, documents_;
  std::shared_ptr<FileOps> ops_;
  std::set<std::string> leftAlone_;  // paths
  bool ownsDocuments_ = false;
  bool noFolders_ = false;
};

}  // namespace pf
