/*
 * Checks data files and fonts straight from the resource tree, without starting the app. The data
 * tests parse JSON, and languages() decides which language and tips files they read, so a language
 * it adds is held to the same rules. The font tests share a fixture that keeps SDL_ttf running for
 * the whole suite. The last one joins both halves: it turns parsed JSON back into text, splits
 * that into code points and asks a font for each of them.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "assets/resource_tree.h"

namespace assets_test {
namespace {

using nlohmann::json;

// Only these keys are required; a language file may hold others without failing.
const std::vector<std::string> kLanguageKeys = {"Adults", "SoundsOn", "SoundsOff", "VoiceOn",
                                                "VoiceOff", "MusicOn", "MusicOff"};

TEST(AssetData, EveryLanguageFileHoldsEveryKey) {
  REQUIRE_RESOURCES();
  auto langs = languages();
  // These five must be among the languages found; a sixth would pass here and still be checked by
  // the loop below.
  for (const char* code : {"en", "de", "fr", "es", "jp"})
    EXPECT_NE(std::find(langs.begin(), langs.end(), code), langs.end()) << code;
  for (const auto& code : langs) {
    json strings = readJson(resources() / ("data/lang_" + code + ".json"));
    ASSERT_TRUE(strings.is_object()) << code;
    for (const auto& key : kLanguageKeys) {
      // The contains() test has to come first, because operator[] on a non-const json object
      // inserts a null for a missing key. A failure here ends the whole test, so later languages
      // go unchecked, while an empty string is recorded and the loop goes on.
      ASSERT_TRUE(strings.contains(key) && strings[key].is_string()) << code << " lacks " << key;
      EXPECT_FALSE(strings[key].get<std::string>().empty()) << code << " " << key;
    }
    // A translated file that still says the English words was not translated.
    if (code != "en") {
      // One key stands for the whole file, so the "Adults" text has to differ from the English in
      // every other language.
      EXPECT_NE(strings["Adults"], readJson(resources() / "data/lang_en.json")["Adults"]) << code;
    }
  }
}

TEST(AssetData, TipsFilesAreListsOfTipsInEveryLanguage) {
  REQUIRE_RESOURCES();
  json fallback = readJson(resources() / "data/Tips.json");
  ASSERT_TRUE(fallback.is_array());
  EXPECT_GE(fallback.size(), 30u);
  for (const auto& code : languages()) {
    SCOPED_TRACE(code);
    fs::path p = resources() / ("data/Tips_" + code + ".json");
    ASSERT_TRUE(fs::exists(p));
    json tips = readJson(p);
    ASSERT_TRUE(tips.is_array());
    EXPECT_EQ(tips.size(), fallback.size()) << "every language has every tip";
    for (const auto& t : tips) EXPECT_TRUE(t.is_string() && !t.get<std::string>().empty());
    if (code != "en") {
      // The second tip stands for the whole list. English is left out because its tips may equal
      // the fallback's.
      EXPECT_NE(tips[1], fallback[1]);
    }
  }
}

// A first start must read as music, sounds and voice on, and must not be mistaken for a record of
// an older release (which would be upgraded and rewritten).
TEST(AssetData, UserDataTemplateIsACurrentRecordWithEverythingOn) {
  REQUIRE_RESOURCES();
  json t = readJson(resources() / "data/userData.json");
  ASSERT_TRUE(t.is_object());
  // The default is the failing value, so a missing flag fails just as one set to false does.
  for (const char* flag : {"isMusic", "isSound", "isLector", "isAds"}) EXPECT_EQ(t.value(flag, false), true) << flag;
  EXPECT_EQ(t.value("dataVersion", ""), "2.0");
}

class AssetFonts : public ::testing::Test {
 protected:
  // SDL_ttf must be running before a font is opened, and fonts must be closed before TTF_Quit, so
  // the tests close theirs themselves.
  static void SetUpTestSuite() { TTF_Init(); }
  static void TearDownTestSuite() { TTF_Quit(); }
};

// Every code point of a UTF-8 text.
std::vector<Uint32> codePoints(const std::string& s) {
  std::vector<Uint32> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length and its low bits start the value: "é" is C3 A9, so the length
    // is 2, C3 & 1F is 3, and 3 << 6 | 29 gives E9. The bytes are not validated.
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    Uint32 cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    // The size check keeps a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

TEST_F(AssetFonts, EveryFontOpensAndCarriesItsLicence) {
  REQUIRE_RESOURCES();
  const std::vector<std::string> files = {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf", "OpenSans-Regular.ttf",
                                          "OpenSans-Bold.ttf",     "Quicksand-Bold.ttf", "DejaVuSans-Bold.ttf",
                                          "VL-PGothic-Regular.ttf"};
  for (const auto& f : files) {
    TTF_Font* font = TTF_OpenFont((resources() / "fonts" / f).c_str(), 16);
    ASSERT_NE(font, nullptr) << f << ": " << TTF_GetError();
    for (char c : std::string("AZaz09%"))
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) << f << " lacks " << c;
    TTF_CloseFont(font);
  }
  // The seven fonts above belong to five families, hence at least five texts.
  EXPECT_GE(filesUnder("fonts/licenses", ".txt").size(), 5u);
}

// The European texts are drawn in the app's named faces, the Japanese ones in "jp": each face
// must have every character its texts use.
TEST_F(AssetFonts, EveryTextHasItsGlyphs) {
  REQUIRE_RESOURCES();
  struct Case {
    std::string font;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"VL-PGothic-Regular.ttf", {"data/lang_jp.json", "data/Tips_jp.json"}},
      {"ComicNeue-Regular.otf", {"data/lang_en.json", "data/lang_de.json", "data/lang_fr.json", "data/lang_es.json"}},
      {"ComicNeue-Bold.otf", {"data/lang_en.json", "data/lang_de.json", "data/lang_fr.json", "data/lang_es.json"}},
      {"OpenSans-Regular.ttf", {"data/Tips.json", "data/Tips_de.json", "data/Tips_fr.json", "data/Tips_es.json"}},
  };
  for (const auto& c : cases) {
    TTF_Font* font = TTF_OpenFont((resources() / "fonts" / c.font).c_str(), 16);
    ASSERT_NE(font, nullptr) << c.font;
    for (const auto& f : c.files) {
      std::string text = readJson(resources() / f).dump(-1, ' ', false);
      for (Uint32 cp : codePoints(text))
        if (cp > 0x20) {
          EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << c.font << " lacks U+" << std::hex << cp << " of " << f;
        }
    }
    TTF_CloseFont(font);
  }
}

}  // namespace
}  // namespace assets_test
