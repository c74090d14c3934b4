/*
 * Gives a test a scratch directory on disk with short ways to fill and read it. The constructor
 * makes the directory, the writers join each name to its path, and the destructor removes the
 * whole tree. Text, tones and pictures may name subfolders, which are created on the way.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/wav.h"

namespace testsupport {

// A temporary folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ll-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards. On failure the
    // path stays empty, which the destructor checks before removing anything.
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder when it went, under the other's feet.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void put(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
    std::ofstream(*this / name, std::ios::binary) << text;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool has(const std::string& name) const { return std::filesystem::exists(*this / name); }
  // The names in the folder itself, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  void putTone(const std::string& name, double ms, int rate = 44100, int channels = 2) const {
    put(name, toneWav(ms, rate, channels));
  }

  struct Fill {
    SDL_Rect rect;
    SDL_Color color;
  };
  // A PNG of the size, transparent but for the filled rectangles.
  void putPicture(const std::string& name, int width, int height, const std::vector<Fill>& fills) const {
    std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    // SDL_FillRect stores pixels without blending, so a fill's alpha is kept as given and the
    // later rectangle wins where two overlap.
    for (const Fill& f : fills)
      SDL_FillRect(s, &f.rect, SDL_MapRGBA(s->format, f.color.r, f.color.g, f.color.b, f.color.a));
    IMG_SavePNG(s, (*this / name).c_str());
    SDL_FreeSurface(s);
  }

 private:
  std::string path_;
};

}  // namespace testsupport
