#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path art, res, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--art") art = argv[i + 1];
    else if (a == "--res") res = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
  }
  if (out.empty()) { std::cerr << "assetgen: --out is required\n"; return 2; }
  fs::create_directories(out);
  if (fs::exists(res)) fs::copy(res, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return 0;
}
