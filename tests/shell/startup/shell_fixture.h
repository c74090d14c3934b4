#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "support/temp_folder.h"

namespace shelltest {

using TempFolder = testsupport::TempFolder;

// Console lines while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    pf::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~ConsoleCapture() { pf::setLogSink(nullptr); }
  bool has(const std::string& text) const {
    for (auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// A headless host with recording services over a resource folder and a documents folder of its own.
class ShellHostTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::app().reset(); }
  void TearDown() override {
    host.reset();
    shell::app().reset();
  }
  // Builds the host; call after filling res and docs and setting config.
  void startHost(pf::Services services) {
    pf::ScreenSetup s;
    s.contentWidth = 480;
    s.contentHeight = 320;
    s.pixelWidth = 960;
    s.pixelHeight = 640;
    s.resources = res.path();
    host.reset();  // one engine at a time
    host = std::make_unique<pf::HeadlessHost>(s);
    host->attachServices(std::move(services));
  }
  void startHost() { startHost(pf::makeRecordingServices(hostConfig())); }
  pf::HostConfig hostConfig() {
    config.resourceDir = res.path();
    config.documentsDir = docs.path();
    return config;
  }

  TempFolder res, docs;
  pf::HostConfig config;
  std::unique_ptr<pf::HeadlessHost> host;
};

}  // namespace shelltest
