/*
 * Tests decodeJson and encodeJson, which report failure through an empty optional and not a
 * partial value. Damaged text, bytes that are not UTF-8 and very deep nesting go through them, and
 * good records must come back equal. The nesting limit is tested in both directions with the same
 * depths, so that a record that can be written can also be read. The last test takes the text
 * through real files.
 */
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
    // Fresh for each row, so a message found in it comes from this call.
    std::string error;
    EXPECT_FALSE(decodeJson(c.text, &error));
    EXPECT_FALSE(error.empty());
  }
  // The undamaged record decodes, so the failures above come from the damage.
  auto ok = decodeJson(record);
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["colorsProgress"], "yellow");
}

TEST(JsonTest, RecordSurvivesEncodeAndDecode) {
  // 100.0 / 32 is exactly 3.125 in binary, so comparing for equality is sound.
  Json record = {{"isMusic", false}, {"lettersCompleted", 100.0 / 32}, {"colorsProgress", "yellow"},
                 {"custom", {{"nested", Json::array({1, 2})}}}};
  std::optional<std::string> text = encodeJson(record);
  ASSERT_TRUE(text);
  auto back = decodeJson(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, record);
  EXPECT_EQ((*back)["lettersCompleted"].get<double>(), 3.125) << "a fraction keeps its fraction";
}

TEST(JsonTest, InvalidUtf8IsEncodedNotThrown) {
  // 0xC3 opens a two-byte UTF-8 character whose second byte never comes.
  Json j = {{"name", std::string("caf\xC3", 4)}};
  std::optional<std::string> text;
  EXPECT_NO_THROW(text = encodeJson(j));
  ASSERT_TRUE(text);
  EXPECT_TRUE(decodeJson(*text));
}

// Arrays inside a record's key, `levels` deep counting the record.
std::string nestedText(int levels, const char* inside = "") {
  // The record itself is level 1, which leaves levels - 1 arrays: 3 levels give [[]] under
  // "future".
  return R"({"dataVersion":"2.0","future":)" + std::string(size_t(levels - 1), '[') + inside +
         std::string(size_t(levels - 1), ']') + "}";
}
Json nestedValue(int levels) {
  Json record = {{"dataVersion", "2.0"}, {"future", Json::array()}};
  Json* inner = &record["future"];
  // The record and its first array already make two levels, so counting starts at 2 and 3 levels
  // add one array. levels must be at least 2.
  for (int i = 2; i < levels; ++i) inner = &inner->emplace_back(Json::array());
  return record;
}

TEST(JsonTest, NestingBeyondTheLimitIsNeitherReadNorWritten) {
  struct Case {
    const char* what;
    int levels;
    bool fits;
  } cases[] = {
      {"at the limit", kJsonDepthLimit, true},
      {"one beyond", kJsonDepthLimit + 1, false},
      {"far beyond, as a stored record overflowed the stack", 100000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The 7 in the innermost array is a plain value and adds no level.
    std::optional<Json> read = decodeJson(nestedText(c.levels, "7"), &error);
    EXPECT_EQ(read.has_value(), c.fits) << error;
    if (!c.fits) {
      EXPECT_EQ(error, "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels");
    }
    std::optional<std::string> written = encodeJson(nestedValue(c.levels));
    EXPECT_EQ(written.has_value(), c.fits);
    if (c.fits) {
      EXPECT_EQ(*written, nestedText(c.levels));
    }
  }
  EXPECT_FALSE(decodeJson(std::string(100000, '{'))) << "deep and cut short";
  std::string objects;
  // The same depth made of objects, so the limit cannot be met by counting arrays alone.
  for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
  EXPECT_FALSE(decodeJson(objects + "1" + std::string(100000, '}')));
  EXPECT_TRUE(decodeJson(R"({"text":")" + std::string(100000, '[') + R"("})")) << "brackets inside a string";
}

TEST(JsonTest, FilesThatDoNotDecode) {
  ScratchFolder docs;
  FileSystem files("", docs.path());
  ASSERT_TRUE(files.write(Folder::Documents, "userData.json", R"({"isMusic":true,"isSound":true})"));
  std::string whole = *files.read(Folder::Documents, "userData.json");
  // Five characters are "true}", so the text stops after the colon of "isSound" with no value.
  docs.put("short.json", whole.substr(0, whole.size() - 5));
  docs.put("empty.json", "");
  EXPECT_TRUE(decodeJson(whole));
  EXPECT_FALSE(decodeJson(*files.read(Folder::Documents, "short.json")));
  // An empty file is still read, as empty text; it is the decoding that fails.
  EXPECT_FALSE(decodeJson(*files.read(Folder::Documents, "empty.json")));
}

}  // namespace
