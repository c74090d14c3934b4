/*
 * Checks that the fixed and the SDL device info both report what a HostConfig gives them, and what
 * each reports when the config is left empty. The fixed one then repeats constants, while the SDL
 * one asks the running system.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless/fixed_device_info.h"
#include "platform/sdl/sdl_device_info.h"

using namespace pf;

namespace {

HostConfig iPhone() {
  HostConfig c;
  c.model = "iPhone5,1";
  c.platformName = "iPhone OS";
  c.environment = "simulator";
  c.isApple = true;
  c.pixelWidth = 1136;  // given in landscape
  c.pixelHeight = 640;
  c.language = "ja-JP";
  c.dayOfYear = 7;
  return c;
}

// A template, so the two classes need only the same getters, not a common base.
template <class Info>
void expectIPhone(const Info& d) {
  EXPECT_EQ(d.model(), "iPhone5,1");
  EXPECT_EQ(d.platformName(), "iPhone OS");
  EXPECT_TRUE(d.isSimulator());
  EXPECT_TRUE(d.isApple());
  EXPECT_FALSE(d.isAndroid());
  // The config gave 1136 x 640; the shorter side comes back as the width.
  EXPECT_EQ(d.pixelWidth(), 640);
  EXPECT_EQ(d.pixelHeight(), 1136);
  EXPECT_EQ(d.languagePreference(), "ja-JP");
  EXPECT_EQ(d.dayOfYear(), 7);
}

TEST(DeviceInfoTest, ValuesComeFromTheConfig) {
  expectIPhone(FixedDeviceInfo(iPhone()));
  expectIPhone(SdlDeviceInfo(iPhone()));
}

TEST(DeviceInfoTest, HeadlessDefaultsRepeat) {
  FixedDeviceInfo d{HostConfig{}};
  EXPECT_EQ(d.model(), "Desktop");
  EXPECT_EQ(d.platformName(), "Linux");
  EXPECT_EQ(d.environment(), "device");
  EXPECT_EQ(d.pixelWidth(), 320);
  EXPECT_EQ(d.pixelHeight(), 480);
  EXPECT_EQ(d.languagePreference(), "en");
  EXPECT_EQ(d.dayOfYear(), 1);
}

TEST(DeviceInfoTest, WindowHostAsksTheSystemWhatTheConfigLeavesOpen) {
  const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // Holds only the variables that were set, so the others stay unset after the restore.
  std::vector<std::pair<const char*, std::string>> saved;
  for (const char* v : vars)
    if (const char* x = std::getenv(v)) saved.emplace_back(v, x);
  // All four are cleared first, because the others can take precedence over LANG.
  for (const char* v : vars) ::unsetenv(v);
  ::setenv("LANG", "pt_BR.UTF-8", 1);
  SdlDeviceInfo d{HostConfig{}};
  EXPECT_EQ(d.languagePreference(), "pt-BR");
  ::setenv("LANG", "C", 1);
  // The same object gives a new answer, so the language is looked up at each call and not kept
  // from construction.
  EXPECT_EQ(d.languagePreference(), "");
  // Clearing first removes the test's LANG even when there was none to put back. The checks above
  // are not fatal, so this point is reached when they fail.
  for (const char* v : vars) ::unsetenv(v);
  for (auto& [v, x] : saved) ::setenv(v, x.c_str(), 1);

  EXPECT_EQ(d.platformName(), "Linux");
  EXPECT_GE(d.dayOfYear(), 1);
  EXPECT_LE(d.dayOfYear(), 366);
  EXPECT_LE(d.pixelWidth(), d.pixelHeight());
}

}  // namespace
