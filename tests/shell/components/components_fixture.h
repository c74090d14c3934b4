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
#include "support/temp_folder.h"

namespace components {

using ResourceFolder = testsupport::TempFolder;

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
