#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace assets_test {

namespace fs = std::filesystem;

// The generated resource tree the build points the tests at.
inline fs::path resources() {
  const char* dir = std::getenv("LL_RESOURCES");
  return dir ? fs::path(dir) : fs::path();
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline nlohmann::json readJson(const fs::path& p) { return nlohmann::json::parse(readFile(p)); }

// Files under a folder of the tree with the given extension, as paths relative to the tree.
inline std::vector<std::string> filesUnder(const std::string& folder, const std::string& ext) {
  std::vector<std::string> out;
  fs::path root = resources() / folder;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(fs::relative(e.path(), resources()).string());
  std::sort(out.begin(), out.end());
  return out;
}

// Language codes that have a language file ("en", "de", ...).
inline std::vector<std::string> languages() {
  std::vector<std::string> codes;
  for (const auto& f : filesUnder("data", ".json")) {
    std::string name = fs::path(f).stem().string();
    if (name.rfind("lang_", 0) == 0) codes.push_back(name.substr(5));
  }
  return codes;
}

#define REQUIRE_RESOURCES()                                                                  \
  do {                                                                                       \
    ASSERT_FALSE(assets_test::resources().empty()) << "LL_RESOURCES is not set";             \
    ASSERT_TRUE(std::filesystem::is_directory(assets_test::resources())) << "no resource tree at " \
                                                                         << assets_test::resources(); \
  } while (0)

}  // namespace assets_test
