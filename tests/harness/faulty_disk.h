#pragma once
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_ops.h"

namespace harness {

// What a power cut takes away, on top of whatever was still in the process.
enum class PowerLoss {
  // File contents fall back to what was last synced; a file never synced comes back empty. Renames and
  // new names stay (a file system that journals its folders but not the data).
  UnsyncedData,
  // The folder falls back to its last sync: names created or renamed since are gone, a file renamed
  // over comes back. Contents stay as written.
  UnsyncedEntries,
  Both,
};
const char* powerLossName(PowerLoss loss);

// A file layer that performs every step for real on one folder and keeps, beside the real files, a
// model of what a disk holds for sure: the synced content of each file and the synced names of the
// folder. A plan makes one step fail with an error, or cuts the power at it: the step does not happen
// and every later one fails. Afterwards restore() lays the folder out as the disk would be after the
// power came back.
class FaultyDisk : public pf::FileOps {
 public:
  // Takes what the folder holds now as on disk for sure.
  explicit FaultyDisk(std::string folder);
  ~FaultyDisk() override;

  // Steps are counted from 1 over every call through this layer.
  void failAt(int step) { failAt_ = step; }
  void cutAt(int step) { cutAt_ = step; }
  // Every removal fails as well (the temporary file of a failed save stays behind).
  void failRemovals() { failRemovals_ = true; }
  // Every read of a file in the folder fails with the error (EIO: a bad sector; EACCES). Reads are no
  // steps: they change nothing on the disk.
  void failReadsWith(int error) { readError_ = error; }
  int steps() const { return int(log_.size()); }
  // "open", "write", ... in the order they were called (a step cut or failed included).
  const std::vector<std::string>& stepLog() const { return log_; }
  bool powerLost() const { return lost_; }

  // Rewrites the folder as the disk would hold it after the loss.
  void restore(PowerLoss loss);

  bool readAll(const std::string& path, std::string& text) override;
  std::FILE* open(const std::string& path) override;
  bool write(std::FILE* f, std::string_view data) override;
  bool flush(std::FILE* f) override;
  bool sync(std::FILE* f) override;
  bool close(std::FILE* f) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool syncFolder(const std::string& folder) override;
  bool remove(const std::string& path) override;

 private:
  struct File {
    std::string cached;   // what the system holds (reaches the disk only when synced)
    std::string durable;  // what the disk holds
  };
  struct Handle {
    int file;
    std::string buffered;  // still in the process's buffer
  };
  enum class Outcome { Run, Fail, Cut };
  Outcome next(const char* step);
  std::string nameIn(const std::string& path) const;

  std::string folder_;
  pf::PosixFileOps real_;
  std::map<int, File> files_;
  std::map<std::string, int> names_, durableNames_;
  std::map<std::FILE*, Handle> open_;
  std::vector<std::string> log_;
  int nextFile_ = 1;
  int failAt_ = 0, cutAt_ = 0;
  bool lost_ = false;
  bool failRemovals_ = false;
  int readError_ = 0;
};

}  // namespace harness
