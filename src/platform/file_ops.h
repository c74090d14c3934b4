#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace pf {

// The low-level steps of a whole-file read and of an atomic write, one call each, so that a test can
// make any step fail.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // The file's bytes into `text`. False, with errno saying why, when it cannot be opened or read.
  virtual bool readAll(const std::string& path, std::string& text) = 0;
  // A new file for writing (truncated if it exists); nullptr on failure.
  virtual std::FILE* open(const std::string& path) = 0;
  virtual bool write(std::FILE* f, std::string_view data) = 0;
  virtual bool flush(std::FILE* f) = 0;
  // Down to the disk.
  virtual bool sync(std::FILE* f) = 0;
  virtual bool close(std::FILE* f) = 0;
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  // Makes a rename inside the folder durable.
  virtual bool syncFolder(const std::string& folder) = 0;
  virtual bool remove(const std::string& path) = 0;
};

class PosixFileOps : public FileOps {
 public:
  bool readAll(const std::string& path, std::string& text) override;
  std::FILE* open(const std::string& path) override;
  bool write(std::FILE* f, std::string_view data) override;
  bool flush(std::FILE* f) override;
  bool sync(std::FILE* f) override;
  bool close(std::FILE* f) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool syncFolder(const std::string& folder) override;
  bool remove(const std::string& path) override;
};

std::shared_ptr<FileOps> posixFileOps();

}  // namespace pf
