#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/json.h"
#include "scratch_folder.h"

using namespace pf;

namespace {

TEST(JsonTest, TextThatIsNotOneWholeValueGivesNothing) {
  const std::string record = R"({"dataVersion":"2.0","colorsProgress":"yellow","numbersCompleted":12.5})";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"blank", "  \n"},
      {"cut short", record.substr(0, record.size() / 2)},
      {"cut inside a string", R"({"colorsProgress":"yel)"},
      {"invalid", "{isMusic: true}"},
      {"trailing text", record + " {}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(decodeJson(c.text, &error));
    EXPECT_FALSE(error.empty());
  }
  auto ok = decodeJson(record);
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["colorsProgress"], "yellow");
}

TEST(JsonTest, RecordSurvivesEncodeAndDecode) {
  Json record = {{"isMusic", false}, {"lettersCompleted", 100.0 / 32}, {"colorsProgress", "yellow"},
                 {"custom", {{"nested", Json::array({1, 2})}}}};
  auto back = decodeJson(encodeJson(record));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, record);
  EXPECT_EQ((*back)["lettersCompleted"].get<double>(), 3.125) << "a fraction keeps its fraction";
}

TEST(JsonTest, InvalidUtf8IsEncodedNotThrown) {
  Json j = {{"name", std::string("caf\xC3", 4)}};
  std::string text;
  EXPECT_NO_THROW(text = encodeJson(j));
  EXPECT_TRUE(decodeJson(text));
}

TEST(JsonTest, FilesThatDoNotDecode) {
  ScratchFolder docs;
  FileSystem files("", docs.path());
  ASSERT_TRUE(files.write(Folder::Documents, "userData.json", R"({"isMusic":true,"isSound":true})"));
  std::string whole = *files.read(Folder::Documents, "userData.json");
  docs.put("short.json", whole.substr(0, whole.size() - 5));
  docs.put("empty.json", "");
  EXPECT_TRUE(decodeJson(whole));
  EXPECT_FALSE(decodeJson(*files.read(Folder::Documents, "short.json")));
  EXPECT_FALSE(decodeJson(*files.read(Folder::Documents, "empty.json")));
}

}  // namespace
