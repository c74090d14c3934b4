#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/services.h"
#include "support/host_fixture.h"

namespace components {

// A resource tree of the test's own, removed with everything in it afterwards.
class ResourceFolder {
 public:
  ResourceFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ll-components-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~ResourceFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void put(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
    std::ofstream(*this / name, std::ios::binary) << text;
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
    for (const Fill& f : fills) SDL_FillRect(s, &f.rect, SDL_MapRGBA(s->format, f.color.r, f.color.g, f.color.b, f.color.a));
    IMG_SavePNG(s, (*this / name).c_str());
    SDL_FreeSurface(s);
  }

 private:
  std::string path_;
};

// A headless host (480 x 320 content on 960 x 640 pixels) with recording services whose packaged
// resources are the test's own folder.
class ComponentsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    pf::HostConfig config;
    config.resourceDir = res.path();
    host->attachServices(pf::makeRecordingServices(config));
  }
  pf::ScreenSetup setup() override {
    pf::ScreenSetup s = HostTest::setup();
    s.resources = res.path();
    return s;
  }
  size_t consoleLines() const { return host->console().size(); }

  ResourceFolder res;
};

}  // namespace components
