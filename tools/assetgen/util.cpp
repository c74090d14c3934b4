/*
 * Shared helpers for the generator: whole-file reading and writing, hashing, stamp files that let
 * unchanged work be skipped, child processes, a small thread pool and text splitting. The cache
 * compares hashes its caller supplies and never looks inside the outputs, only whether they exist.
 * File helpers report failure to open by throwing, while the process helpers return a value.
 */
#include "util.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace assetgen {

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  out << text;
}

// Bytes are taken as unsigned so that those above 127 do not sign-extend into the hash. Passing an
// earlier result as the seed continues it: hashing "b" seeded with the hash of "a" equals hashing
// "ab".
std::uint64_t fnv1a(const std::string& data, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (unsigned char c : data) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Sixteen zero-padded digits and the terminator: 255 gives 00000000000000ff.
std::string hex64(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The static is initialised once even when several threads call first. A failed read gives an
// empty string, not an exception.
const std::string& generatorFingerprint() {
  static const std::string fingerprint = [] {
    try {
      return hex64(fnv1a(readText("/proc/self/exe")));
    } catch (...) {
      return std::string();
    }
  }();
  return fingerprint;
}

// Separators are replaced so the stamp stays directly in the cache directory: "a/b c" becomes
// a_b_c.hash.
fs::path Cache::stampPath(const std::string& key) const {
  std::string safe = key;
  for (char& c : safe)
    if (c == '/' || c == '\\' || c == ' ') c = '_';
  return dir_ / (safe + ".hash");
}

// A missing output or stamp means not fresh. Only the first line is compared, so the `made` line
// has no effect.
bool Cache::fresh(const std::string& key, const std::string& hash, const std::vector<fs::path>& outputs) const {
  for (const auto& o : outputs)
    if (!fs::exists(o)) return false;
  std::ifstream in(stampPath(key));
  std::string stored;
  return in && std::getline(in, stored) && stored == hash;
}

void Cache::store(const std::string& key, const std::string& hash, const std::string& made) const {
  writeText(stampPath(key), hash + "\n" + (made.empty() ? "" : made + "\n"));
}

// Needs at least the program name in argv. Returns the exit code, or -1 if the program could not
// start, could not be waited for or was ended by a signal.
int runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // These pointers borrow the strings in argv, which outlive the call; the list must end in a null
  // pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool programExists(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  // Empty PATH entries are skipped, not read as the current directory.
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

void runParallel(std::vector<std::function<void()>> tasks, unsigned threads) {
  // hardware_concurrency() may return 0, hence the floor of 1.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(1, tasks.size())));
  std::atomic<std::size_t> next{0};
  std::exception_ptr first;
  std::mutex m;
  auto worker = [&] {
    for (;;) {
      // The atomic increment hands each index to exactly one worker.
      std::size_t i = next++;
      if (i >= tasks.size()) return;
      try {
        tasks[i]();
      } catch (...) {
        // Workers may fail at once, so the lock guards `first`. A failure does not stop the
        // remaining tasks.
        std::lock_guard lock(m);
        if (!first) first = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: 4 threads means 3 spawned.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  // Read without the lock, since every worker has been joined.
  if (first) std::rethrow_exception(first);
}

// Empty fields are kept, so columns hold their places: "a", two tabs and "b" give three fields,
// and an empty line gives one.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    out.push_back(trim(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// Tabs are not stripped. Blank input returns early, before the length is computed from two
// positions.
std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \r\n");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace assetgen
