/*
 * Moves user data both ways between JSON and the app state. readUserData() turns app().userData
 * into flags and one progress record per game; saveUserData() puts them back into that JSON and
 * writes userData.json. app() is shared by the whole process, so each test resets it before and
 * after and binds it to temporary folders.
 */
#include <gtest/gtest.h>

#include "shell/app_state.h"
#include "shell_fixture.h"

namespace {

using pf::Json;
using shell::app;
using shell::GameKey;
using shelltest::ConsoleCapture;
using shelltest::TempFolder;

// Makes a save fail at its rename on demand; other file operations run as usual.
class FailingRename : public pf::PosixFileOps {
 public:
  bool fail = false;
  bool rename(const std::string& a, const std::string& b) override { return !fail && PosixFileOps::rename(a, b); }
};

class AppStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app().reset();
    app().userDataFile.emplace(files);
  }
  void TearDown() override { app().reset(); }
  Json stored() const { return Json::parse(docs.get("userData.json")); }
  // Hands the JSON straight to the state, so no file exists until a test saves.
  void readFrom(const char* text) {
    app().userData = Json::parse(text);
    app().readUserData();
  }
  TempFolder res, docs;
  std::shared_ptr<FailingRename> ops = std::make_shared<FailingRename>();
  pf::FileSystem files{res.path(), docs.path(), ops};
  ConsoleCapture console;
};

TEST_F(AppStateTest, ReadsFlagsAndRecordsWithAbsentOrMistypedKeysAsOff) {
  // Flags count only as real booleans, so "yes" and 1 read as off. A level may be a text or a
  // number, with null the same as absent; a completed value must be a number, so "lots" is
  // dropped.
  readFrom(R"({"isMusic": true, "isSound": "yes", "isLector": 1, "colorsProgress": "red", "colorsCompleted": 12.5,
    "tracingProgress": 4, "animalsProgress": null, "musicCompleted": "lots"})");
  EXPECT_TRUE(app().isMusic);
  EXPECT_FALSE(app().isSound);
  EXPECT_FALSE(app().isLector);
  EXPECT_FALSE(app().isAds);
  EXPECT_EQ(app().progress(GameKey::colors).lvl, Json("red"));
  EXPECT_EQ(app().progress(GameKey::colors).completed, 12.5);
  EXPECT_EQ(app().progress(GameKey::tracing).lvl, Json(4));
  EXPECT_FALSE(app().progress(GameKey::tracing).completed);
  EXPECT_FALSE(app().progress(GameKey::animals).lvl);
  EXPECT_FALSE(app().progress(GameKey::music).completed);
  EXPECT_FALSE(app().progress(GameKey::shapes2).lvl);
}

TEST_F(AppStateTest, SaveWritesEveryFieldAsItIsAndAbsentFieldsLeaveNoKey) {
  // "future" is a key the state does not know; a save must carry it along unchanged.
  readFrom(R"({"dataVersion": "2.0", "future": {"k": 1}, "animalsProgress": 3, "animalsCompleted": 10,
    "musicProgress": 2, "musicCompleted": 40, "isAds": true})");
  app().isMusic = true;
  app().progress(GameKey::colors).lvl = "yellow";
  app().progress(GameKey::letters).lvl = 2;
  app().progress(GameKey::letters).completed = 100.0 / 32;
  // Empties the whole record, so both animals keys must vanish from the file. If the old 3 stayed
  // there, the next start would bring it back. The music record loses only its completed value and
  // keeps its level.
  app().progress(GameKey::animals) = {};
  app().progress(GameKey::music).completed.reset();
  app().saveUserData();

  Json expected = Json::parse(R"({"dataVersion": "2.0", "future": {"k": 1}, "isMusic": true, "isSound": false,
    "isLector": false, "isAds": true, "colorsProgress": "yellow", "lettersProgress": 2,
    "lettersCompleted": 3.125, "musicProgress": 2})");
  EXPECT_EQ(stored(), expected);
  EXPECT_EQ(app().userData, expected);
  std::string text = docs.get("userData.json");
  EXPECT_NE(text.find("\"lettersProgress\":2,"), std::string::npos) << "a whole step stays whole: " << text;

  // Plays a restart: the state is cleared and filled again from what is on disk.
  app().reset();
  app().userData = stored();
  app().readUserData();
  EXPECT_FALSE(app().progress(GameKey::animals).lvl) << "the next start finds the field absent again";
  EXPECT_EQ(app().progress(GameKey::letters).completed, 100.0 / 32);
}

// A completed value is compared as a floating-point number, yet 12 must be saved as 12 and not
// 12.0, and 25.0 set by a game as 25. Keys the state does not know keep their own form, so "whole"
// stays 2.0. The "big" value exceeds a signed 64-bit integer but fits an unsigned one; passing
// through a double would lose digits.
TEST_F(AppStateTest, ASaveWritesNumbersInTheFormTheyWereStoredIn) {
  readFrom(R"({"dataVersion": "2.0", "tracingCompleted": 12, "shapesCompleted": 0, "sportsCompleted": 100,
    "lettersCompleted": 3.125, "numbersCompleted": 12.5, "count": 7, "ratio": 1.5, "whole": 2.0,
    "big": 12345678901234567890, "negative": -3, "nested": {"n": 4, "f": 0.25}})");
  app().progress(GameKey::colors).completed = 25.0;  // set by a game as a fraction of its levels
  app().saveUserData();
  Json saved = Json::parse(docs.get("userData.json"));
  struct Case {
    const char* key;
    const char* text;  // as the stored file must write it
  };
  for (Case c : {Case{"tracingCompleted", "12"}, {"shapesCompleted", "0"}, {"sportsCompleted", "100"},
                 {"colorsCompleted", "25"}, {"lettersCompleted", "3.125"}, {"numbersCompleted", "12.5"},
                 {"count", "7"}, {"ratio", "1.5"}, {"whole", "2.0"}, {"big", "12345678901234567890"},
                 {"negative", "-3"}, {"nested", R"({"f":0.25,"n":4})"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(saved[c.key].dump(), c.text);
  }
}

TEST_F(AppStateTest, AFailedSaveKeepsTheRecordInMemoryAndTheOldFile) {
  ops->fail = false;
  readFrom(R"({"dataVersion": "2.0", "shapesProgress": 1})");
  // Creates the good file that the failed save must leave untouched.
  app().saveUserData();
  const std::string old = docs.get("userData.json");

  ops->fail = true;
  app().progress(GameKey::shapes).lvl = 5;
  app().saveUserData();
  EXPECT_EQ(docs.get("userData.json"), old);
  EXPECT_TRUE(console.has("Unable to save file: " + (docs / "userData.json")));
  // The new level is kept both in the JSON and in the record, so a later save can write it without
  // the game setting it again.
  EXPECT_EQ(app().userData["shapesProgress"], 5);
  EXPECT_EQ(app().progress(GameKey::shapes).lvl, Json(5));

  ops->fail = false;
  app().saveUserData();
  EXPECT_EQ(stored()["shapesProgress"], 5);
}

TEST_F(AppStateTest, RecordsStayWhereTheyAre) {
  // Code may hold a pointer to a record: reading and resetting change its contents in place and
  // never move it. Lookup by name is case-sensitive and gives null for an unknown name.
  shell::GameProgress* animals = &app().progress(GameKey::animals);
  EXPECT_EQ(app().findProgress("animals"), animals);
  EXPECT_EQ(app().findProgress("shapes2"), &app().progress(GameKey::shapes2));
  EXPECT_EQ(app().findProgress("Animals"), nullptr);
  readFrom(R"({"animalsProgress": 7})");
  app().reset();
  EXPECT_EQ(&app().progress(GameKey::animals), animals);
  EXPECT_FALSE(animals->lvl);
}

}  // namespace
