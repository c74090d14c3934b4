/*
 * Checks the choice of a tip by language and day directly on a file system over temporary folders,
 * without starting the app. Each test writes its lists into `res` and asks through `tip`.
 */
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "shell/tip_of_the_day.h"
#include "shell/startup/shell_fixture.h"

namespace {

class TipOfTheDayTest : public ::testing::Test {
 protected:
  std::optional<std::string> tip(const std::string& lang, int day) { return shell::tipOfTheDay(files, lang, day); }
  shelltest::TempFolder res, docs;
  // Built from the paths of `res` and `docs`, so it must be declared after them.
  pf::FileSystem files{res.path(), docs.path()};
  shelltest::ConsoleCapture console;
};

TEST_F(TipOfTheDayTest, TheDayModTheCountPicksTheTipAfterIt) {
  res.put("data/Tips.json", R"(["1", "2", "3", "4", "5", "6", "7"])");
  struct Case {
    int day;
    const char* tip;
  };
  // With seven tips, 365 leaves 1 and gives the second tip; 366 leaves 2 and gives the third.
  for (Case c : {Case{1, "2"}, Case{6, "7"}, Case{7, "1"}, Case{8, "2"}, Case{365, "2"}, Case{366, "3"}})
    EXPECT_EQ(tip("en", c.day), c.tip) << "day " << c.day;
}

TEST_F(TipOfTheDayTest, TheLanguagesOwnFileComesBeforeTheDefault) {
  res.put("data/Tips.json", R"(["default a", "default b"])");
  res.put("data/Tips_de.json", R"(["de a", "de b"])");
  // Day 2 of two tips gives index 0.
  EXPECT_EQ(tip("de", 2), "de a");
  EXPECT_EQ(tip("fr", 2), "default a");
  EXPECT_EQ(shell::tipsFileFor(files, "de"), "data/Tips_de.json");
  EXPECT_EQ(shell::tipsFileFor(files, "fr"), "data/Tips.json");
}

TEST_F(TipOfTheDayTest, AnUnusableFileGivesNothingWithOneConsoleLine) {
  EXPECT_EQ(tip("en", 1), std::nullopt);
  // The last text is a valid list, but its entries are not strings.
  for (const char* text : {"", "[]", "{\"a\": \"b\"}", "[\"cut", "[1, 2]"}) {
    // Cleared each time, so that one line is counted per text.
    console.lines.clear();
    res.put("data/Tips.json", text);
    EXPECT_EQ(tip("en", 1), std::nullopt) << text;
    EXPECT_EQ(console.lines.size(), 1u) << text;
  }
  // An unusable language file does not fall back: the default is only for a language without one.
  res.put("data/Tips.json", R"(["default"])");
  res.put("data/Tips_es.json", "not json");
  EXPECT_EQ(tip("es", 1), std::nullopt);
}

}  // namespace
