/*
 * Implements the file steps over POSIX descriptors and C streams. To make data durable a caller
 * goes through write, flush, sync and close in that order, then renames the file and syncs its
 * folder.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pf {

bool PosixFileOps::readAll(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) text.append(buffer, size_t(n));
    else if (n == 0) break;
    else if (errno != EINTR) {
      // close() may overwrite errno, which the caller reads to learn why the read failed.
      int err = errno;
      ::close(fd);
      errno = err;
      return false;
    }
  }
  ::close(fd);
  return true;
}

std::FILE* PosixFileOps::open(const std::string& path) { return std::fopen(path.c_str(), "wb"); }

bool PosixFileOps::write(std::FILE* f, std::string_view data) {
  // A short write counts as failure; empty data succeeds.
  return std::fwrite(data.data(), 1, data.size(), f) == data.size();
}

bool PosixFileOps::flush(std::FILE* f) { return std::fflush(f) == 0; }

// Reaches only what the kernel already holds, so flush() must come first; a call interrupted by a
// signal is repeated.
bool PosixFileOps::sync(std::FILE* f) {
  int r;
  do r = ::fsync(::fileno(f));
  while (r != 0 && errno == EINTR);
  return r == 0;
}

// The stream is gone even when this returns false, so it must not be used or closed again.
bool PosixFileOps::close(std::FILE* f) { return std::fclose(f) == 0; }

bool PosixFileOps::rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileOps::syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  // Some file systems cannot sync a folder; the rename is then as durable as they make it.
  bool ok = r == 0 || errno == EINVAL || errno == ENOTSUP;
  ::close(fd);
  return ok;
}

bool PosixFileOps::remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

std::shared_ptr<FileOps> posixFileOps() {
  static auto ops = std::make_shared<PosixFileOps>();
  return ops;
}

}  // namespace pf
