/*
 * Exercises loading and saving of the user data against two temporary folders, one for the
 * packaged resources and one for the documents, and checks the returned record, the files left
 * behind and the console lines. A load tries the stored file first and falls back to the template;
 * a template without a dataVersion is upgraded and written at once. Saves pass through file
 * operations that can be told to fail at one named step. Folders, file operations and console
 * belong to the fixture, so a test that loops must reset them itself between rounds.
 */
#include <gtest/gtest.h>

#include "shell/serialization.h"
#include "shell_fixture.h"

namespace {

using pf::Json;
using shelltest::ConsoleCapture;
using shelltest::TempFolder;

// Fails one step of the atomic write.
class FailingOps : public pf::PosixFileOps {
 public:
  // Name of the step to fail; while empty, each step goes through to the real operation.
  std::string failAt;
  std::FILE* open(const std::string& p) override { return failAt == "open" ? nullptr : PosixFileOps::open(p); }
  bool write(std::FILE* f, std::string_view d) override {
    // The real write runs on the first half of the data before false is returned, so the caller
    // faces a partly written file: of 40 bytes, 20 are handed on.
    if (failAt == "write") return PosixFileOps::write(f, d.substr(0, d.size() / 2)) && false;
    return PosixFileOps::write(f, d);
  }
  bool flush(std::FILE* f) override { return failAt != "flush" && PosixFileOps::flush(f); }
  bool sync(std::FILE* f) override { return failAt != "sync" && PosixFileOps::sync(f); }
  // The real close runs first, so the handle is released even when a failure is reported. Flush,
  // sync and rename fail without calling the real operation.
  bool close(std::FILE* f) override { return PosixFileOps::close(f) && failAt != "close"; }
  bool rename(const std::string& a, const std::string& b) override {
    return failAt != "rename" && PosixFileOps::rename(a, b);
  }
};

class SerializationTest : public ::testing::Test {
 protected:
  // Parsed, so layout and escaping do not affect a comparison; tests about exact bytes read docs
  // directly.
  Json stored() const { return Json::parse(docs.get("userData.json")); }
  std::string storedPath() const { return docs / "userData.json"; }
  TempFolder res, docs;
  // Kept here as well as in files, so a test can change failAt between saves. Members are built in
  // declaration order: the folders and ops must come before files, and files before data.
  std::shared_ptr<FailingOps> ops = std::make_shared<FailingOps>();
  pf::FileSystem files{res.path(), docs.path(), ops};
  shell::Serialization data{files};
  ConsoleCapture console;
};

TEST_F(SerializationTest, FirstStartUpgradesAnUnversionedTemplateAndWritesItAtOnce) {
  res.put("data/userData.json", R"({"isMusic": false, "isSound": true, "isLector": true, "colorsProgress": "red",
    "colorsCompleted": 12.5, "tracingProgress": 3, "shapesProgress": 4, "sportsProgress": 7,
    "sportsCompleted": 50, "animalsCompleted": 20, "extra": {"kept": [1, 2]}})");
  std::optional<Json> record = data.loadUserData();
  ASSERT_TRUE(record);
  // The upgrade puts sports, animals, music, vehicles and shapes2 at place 1 with 0 completed,
  // even over existing values: sportsProgress 7 becomes 1 and animalsCompleted 20 becomes 0.
  // Colors, tracing and shapes keep theirs, a missing tracingCompleted is not filled in, and the
  // absent isAds arrives as true.
  Json expected = Json::parse(R"({"isMusic": false, "isSound": true, "isLector": true, "isAds": true,
    "colorsProgress": "red", "colorsCompleted": 12.5, "tracingProgress": 3, "shapesProgress": 4,
    "sportsProgress": 1, "sportsCompleted": 0, "animalsProgress": 1, "animalsCompleted": 0,
    "musicProgress": 1, "musicCompleted": 0, "vehiclesProgress": 1, "vehiclesCompleted": 0,
    "shapes2Progress": 1, "shapes2Completed": 0, "dataVersion": "2.0", "extra": {"kept": [1, 2]}})");
  EXPECT_EQ(*record, expected);
  EXPECT_EQ(stored(), expected);
  EXPECT_EQ(console.lines, (std::vector<std::string>{"LoadFrom: " + storedPath(),
                                                     "LoadFrom: " + (res / "data/userData.json"),
                                                     "READ template data",
                                                     "user data: no dataVersion, upgrading to 2.0",
                                                     "Saveto: " + storedPath()}));
}

TEST_F(SerializationTest, AVersionedRecordIsReturnedAsItStands) {
  res.put("data/userData.json", R"({"dataVersion": "2.0", "isAds": false})");
  ASSERT_TRUE(data.loadUserData());
  EXPECT_FALSE(docs.has("userData.json")) << "a versioned template is first written by the first save";

  // The presence of dataVersion is what prevents an upgrade, not its value or type: "1.0" and the
  // number 3 both pass, and sportsProgress stays 9.
  for (const char* text : {R"({"dataVersion": "1.0", "isAds": false, "sportsProgress": 9})",
                           R"({"dataVersion": 3, "animalsProgress": 4})", R"({"dataVersion": "2.0"})"}) {
    docs.put("userData.json", text);
    // Drops the lines of earlier loads, so the list below covers one load.
    console.lines.clear();
    std::optional<Json> record = data.loadUserData();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, Json::parse(text));
    EXPECT_EQ(docs.get("userData.json"), text) << "not rewritten";
    EXPECT_EQ(console.lines, std::vector<std::string>{"LoadFrom: " + storedPath()});
  }
}

TEST_F(SerializationTest, KeysItDoesNotKnowSurviveALoadAndASave) {
  const char* text = R"({"dataVersion": "2.0", "future": {"x": [1, 2.5, null]}, "note": "caf\u00e9 \"q\"",
    "lettersCompleted": 3.125})";
  docs.put("userData.json", text);
  std::optional<Json> record = data.loadUserData();
  ASSERT_TRUE(record);
  data.saveUserData(&*record);
  EXPECT_EQ(stored(), Json::parse(text));
}

TEST_F(SerializationTest, SavingWithoutARecordWritesNothing) {
  docs.put("userData.json", "{\"dataVersion\":\"2.0\"}");
  data.saveUserData(nullptr);
  EXPECT_EQ(docs.get("userData.json"), "{\"dataVersion\":\"2.0\"}");
  EXPECT_TRUE(console.lines.empty());
}

TEST_F(SerializationTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string old = R"({"dataVersion":"2.0","animalsProgress":5})";
  const Json record = Json::parse(R"({"dataVersion":"2.0","animalsProgress":6})");
  // The old file may be replaced only by the final rename, so a failure at any of these steps must
  // leave progress at 5, not 6.
  for (const char* step : {"open", "write", "flush", "sync", "close", "rename"}) {
    docs.put("userData.json", old);
    console.lines.clear();
    ops->failAt = step;
    data.saveUserData(&record);
    EXPECT_EQ(docs.get("userData.json"), old) << step;
    EXPECT_EQ(docs.names(), std::vector<std::string>{"userData.json"}) << "no temporary file left after " << step;
    EXPECT_TRUE(console.has("Unable to save file: " + storedPath())) << step;
  }
  // Shows that a failed save leaves nothing behind that blocks a later one.
  ops->failAt.clear();
  data.saveUserData(&record);
  EXPECT_EQ(stored(), record) << "the next save tries again";
}

TEST_F(SerializationTest, ARecordNestedTooDeeplyToWriteLeavesTheOldFileWhole) {
  const std::string old = R"({"dataVersion":"2.0","animalsProgress":5})";
  docs.put("userData.json", old);
  Json record = Json::parse(old);
  Json* inner = &record["future"];
  // Indexing a null value turns it into an object, so each pass adds one level below "future".
  // Walking by pointer builds the depth without recursion.
  for (int i = 0; i < 100000; ++i) inner = &(*inner)["x"];
  EXPECT_FALSE(data.saveUserData(&record));
  EXPECT_EQ(docs.get("userData.json"), old);
  EXPECT_EQ(console.lines.back(), "Unable to save file: " + storedPath() + ": the record nests too deeply");
}

TEST_F(SerializationTest, AStoredFileThatDoesNotDecodeIsKeptAsideAndTheTemplateUsed) {
  res.put("data/userData.json", R"({"dataVersion": "2.0", "isMusic": true})");
  // The first two are broken JSON, empty and cut short; the other four are valid JSON but not
  // objects. All must be treated alike.
  const std::vector<std::string> texts{"", R"({"isMusic": tr)", "[1, 2]", "42", "null", "\"text\""};
  for (size_t i = 0; i < texts.size(); ++i) {
    docs.put("userData.json", texts[i]);
    std::optional<Json> record = data.loadUserData();
    ASSERT_TRUE(record) << texts[i];
    EXPECT_EQ(*record, Json::parse(R"({"dataVersion": "2.0", "isMusic": true})"));
    // The template has a dataVersion, so nothing is written in place of the file moved aside.
    EXPECT_FALSE(docs.has("userData.json"));
  }
  // Checked after all six loads, so a reused number would show: the sixth text must be in
  // .corrupt-6 and the first still in .corrupt-1.
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(docs.get("userData.json.corrupt-" + std::to_string(i + 1)), texts[i]) << "no kept file overwritten";
  EXPECT_TRUE(console.has("READ template data"));
}

TEST_F(SerializationTest, AFileThatDoesNotDecodeWithAnUnversionedTemplateIsReplacedByTheUpgrade) {
  res.put("data/userData.json", R"({"isMusic": true})");
  docs.put("userData.json", "{\"dataVersion\": \"2.0\", \"animalsPro");
  std::optional<Json> record = data.loadUserData();
  ASSERT_TRUE(record);
  // Unlike a versioned template, this one is upgraded and saved during the load, into the name the
  // damaged file has just left.
  EXPECT_EQ(stored(), *record);
  EXPECT_EQ(docs.get("userData.json.corrupt-1"), "{\"dataVersion\": \"2.0\", \"animalsPro");
}

TEST_F(SerializationTest, NothingReadableGivesNoRecord) {
  EXPECT_FALSE(data.loadUserData());
  EXPECT_EQ(console.lines[0], "LoadFrom: " + storedPath());
  EXPECT_EQ(console.lines[1], "LoadFrom: " + (res / "data/userData.json"));
  EXPECT_FALSE(console.has("READ template data"));

  // A template that exists but does not parse also gives no record, and nothing is stored.
  res.put("data/userData.json", "{oops");
  EXPECT_FALSE(data.loadUserData());
  EXPECT_FALSE(docs.has("userData.json"));
}

TEST_F(SerializationTest, RemoveOnlySaysSo) {
  docs.put("userData.json", "{}");
  data.remove();
  EXPECT_EQ(console.lines, std::vector<std::string>{"Serialization instance destroyed"});
  EXPECT_EQ(docs.get("userData.json"), "{}");
}

TEST(SerializationTemplate, ThePackagedTemplateIsARecordOfTheDocumentedForm) {
  const char* resources = std::getenv("LL_RESOURCES");
  // The null test comes first because building a std::string from a null pointer is undefined.
  if (!resources || !std::filesystem::exists(std::string(resources) + "/data/userData.json"))
    GTEST_SKIP() << "no packaged template";
  TempFolder docs;
  pf::FileSystem files(resources, docs.path());
  ConsoleCapture console;
  std::optional<Json> record = shell::Serialization(files).loadUserData();
  ASSERT_TRUE(record);
  ASSERT_TRUE(console.has("READ template data"));
  for (const char* flag : {"isMusic", "isSound", "isLector", "isAds"}) {
    // Flags and game keys may be absent; only those present are checked for type.
    if (record->contains(flag)) {
      EXPECT_TRUE((*record)[flag].is_boolean()) << flag;
    }
  }
  for (const char* game : {"colors", "letters", "numbers", "tracing", "shapes", "sports", "animals", "music",
                           "vehicles", "shapes2"}) {
    std::string k = game;
    if (record->contains(k + "Progress")) {
      const Json& lvl = (*record)[k + "Progress"];
      // Colors stores its place as a colour name such as "red"; the other games store a number.
      EXPECT_TRUE(k == "colors" ? lvl.is_string() : lvl.is_number()) << k;
    }
    if (record->contains(k + "Completed")) {
      EXPECT_TRUE((*record)[k + "Completed"].is_number()) << k;
    }
  }
  EXPECT_TRUE((*record)["dataVersion"].is_string());
}

}  // namespace
