/*
 * Gives each test that derives from it a fresh headless engine host: SetUp builds one from the
 * virtual setup(), so a subclass changes the screen or resources by overriding that, and TearDown
 * destroys it again.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"

// A headless host with a 480 x 320 content area on a 960 x 640 screen.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { host = std::make_unique<pf::HeadlessHost>(setup()); }
  void TearDown() override { host.reset(); }
  virtual pf::ScreenSetup setup() {
    pf::ScreenSetup s;
    s.contentWidth = 480;
    s.contentHeight = 320;
    s.pixelWidth = 960;
    s.pixelHeight = 640;
    if (const char* r = std::getenv("LL_RESOURCES")) s.resources = r;
    return s;
  }
  pf::Engine& engine() { return host->engine(); }
  std::unique_ptr<pf::HeadlessHost> host;
};
