/*
 * Checks the command line at two levels: parseCommandLine() turning words into settings, and
 * appMain() running the program with them. A headless run must end with 0 and leave a picture, an
 * unreadable option with 2.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>
#include <vector>

#include "launch/app_main.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "support/temp_folder.h"

namespace {

// The options the README promises, as the program reads them.
TEST(CommandLineTest, ReadsEveryDocumentedOption) {
  shell::CommandLine c = shell::parseCommandLine({"--model", "iPhone7,2", "--pixels", "750x1334", "--headless",
                                                  "--frames", "12", "--shot", "s.png", "--scene", "SceneTileTest",
                                                  "--edition", "FULL", "--seed", "7", "--control"});
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.host.model, "iPhone7,2");
  // No option sets this; it follows from the model name.
  EXPECT_TRUE(c.host.isApple);
  EXPECT_EQ(c.host.pixelWidth, 750);
  EXPECT_EQ(c.host.pixelHeight, 1334);
  EXPECT_TRUE(c.headless);
  EXPECT_TRUE(c.control);
  EXPECT_EQ(c.frames, 12);
  EXPECT_EQ(c.shot, "s.png");
  EXPECT_EQ(c.scene, "SceneTileTest");
  EXPECT_EQ(c.edition, "FULL");
  EXPECT_EQ(c.seed, 7u);

  struct Bad {
    std::vector<std::string> args;
  };
  // A size that is not width x height and an unknown option both have to fill the error; its
  // wording is left open.
  for (const Bad& b : {Bad{{"--pixels", "wide"}}, Bad{{"--frobnicate"}}}) {
    SCOPED_TRACE(b.args.front());
    EXPECT_NE(shell::parseCommandLine(b.args).error, "");
  }
}

// `--headless --frames N --shot FILE` runs the program's own path and writes the screen as a picture
// of the device's size; an option it cannot read ends it with 2.
TEST(CommandLineTest, AHeadlessRunSavesItsScreenshot) {
  testsupport::TempFolder docs;
  std::string shot = docs.path() + "/shot.png";
  std::vector<std::string> args = {"littlelantern", "--headless", "--device", "iphone4", "--frames", "30",
                                   "--seed", "3", "--documents", docs.path(), "--scene", "SceneTileTest",
                                   "--shot", shot};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay alive and unchanged until appMain
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  EXPECT_EQ(appMain(int(argv.size()), argv.data()), 0);
  // appMain leaves its state in the shared app(), which would carry over into later tests.
  shell::app().reset();
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr) << "no screenshot at " << shot;
  // The picture is in landscape, with the device's longer side as its width.
  EXPECT_EQ(s->w, 960);
  EXPECT_EQ(s->h, 640);
  SDL_FreeSurface(s);

  std::vector<std::string> bad = {"littlelantern", "--pixels", "wide"};
  std::vector<char*> badv;
  for (auto& a : bad) badv.push_back(a.data());
  EXPECT_EQ(appMain(int(badv.size()), badv.data()), 2);
}

}  // namespace
