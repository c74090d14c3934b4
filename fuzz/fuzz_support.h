#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace fuzzing {

// A resource folder and a documents folder of the target's own, in memory where the system offers it;
// removed at exit.
class Folders {
 public:
  Folders() {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "ll-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    fs::create_directories(root_ + "/res/data");
    fs::create_directories(root_ + "/docs");
    pf::setLogSink(nullptr);
  }
  ~Folders() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string res() const { return root_ + "/res"; }
  std::string docs() const { return root_ + "/docs"; }

  static void put(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void empty(const std::string& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
  }

 private:
  std::string root_;
};

// A broken property: say which, and stop so that the fuzzer keeps the input.
inline void require(bool ok, const char* what) {
  if (ok) return;
  // Standard output: the runs close standard error to keep the loaders' console lines out of the log.
  std::fprintf(stdout, "property broken: %s\n", what);
  std::fflush(stdout);
  std::abort();
}

inline std::string_view bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
