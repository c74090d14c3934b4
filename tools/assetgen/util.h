#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

// A source that breaks the rules: the message names the source and what is wrong.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string readText(const fs::path& p);
void writeText(const fs::path& p, const std::string& text);

// FNV-1a: stable across runs and machines, enough to notice a changed row.
std::uint64_t fnv1a(const std::string& data, std::uint64_t seed = 1469598103934665603ull);
std::string hex64(std::uint64_t v);

// A hash of the running generator's own program, read once: what an older build made is made again,
// since its drawing or synthesis may have changed.
const std::string& generatorFingerprint();

// Skips work whose inputs did not change: a stamp file holds the hash of the inputs.
class Cache {
 public:
  explicit Cache(fs::path dir) : dir_(std::move(dir)) {}
  bool fresh(const std::string& key, const std::string& hash, const std::vector<fs::path>& outputs) const;
  // `made` says how the output was made (a line under the hash), for the checks of the tree.
  void store(const std::string& key, const std::string& hash, const std::string& made = "") const;

 private:
  fs::path stampPath(const std::string& key) const;
  fs::path dir_;
};

// Runs a program with arguments (no shell, so texts need no quoting); stdout goes to /dev/null.
int runProgram(const std::vector<std::string>& argv);
bool programExists(const std::string& name);

// Runs every task on a few threads; the first error is rethrown once all have ended.
void runParallel(std::vector<std::function<void()>> tasks, unsigned threads = 0);

std::vector<std::string> splitTabs(const std::string& line);
std::string trim(const std::string& s);

}  // namespace assetgen
