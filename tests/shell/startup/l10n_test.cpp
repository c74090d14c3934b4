/*
 * Picks the language from the device's preference and loads its texts from data/lang_<code>.json,
 * falling back on English. L10nModule::load() makes the choice, and loadLanguage() reads one file.
 * The language code and the texts must change together or not at all, since a mismatch would mix
 * texts of one language with pictures of another.
 */
#include <gtest/gtest.h>

#include "shell/l10n_module.h"
#include "shell_fixture.h"

namespace {

using shelltest::ConsoleCapture;
using shelltest::TempFolder;

// A device whose language, platform and environment each test sets; whatever is not "Android"
// counts as Apple.
struct Device : pf::DeviceInfo {
  std::string language, platform = "iPhone OS", env = "device";
  std::string model() const override { return "iPhone5,1"; }
  std::string platformName() const override { return platform; }
  std::string environment() const override { return env; }
  bool isApple() const override { return platform != "Android"; }
  bool isAndroid() const override { return platform == "Android"; }
  int pixelWidth() const override { return 640; }
  int pixelHeight() const override { return 1136; }
  std::string languagePreference() const override { return language; }
  int dayOfYear() const override { return 1; }
};

class L10nTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file holds its own code as its text, so the text read back tells which file it came
    // from.
    for (const char* code : {"en", "pt", "zh", "jp", "de"}) res.put(std::string("data/lang_") + code + ".json",
                                                                   std::string(R"({"Adults":")") + code + "\"}");
    res.put("data/lang_ru.json", R"({"Adults": "ru)");  // cut short
    res.put("data/lang_ar.json", R"(["not", "an", "object"])");
  }
  // The language chosen and the file its texts came from.
  std::pair<std::string, std::string> load(Device d) {
    // A new module for each call, so no language is left from the call before.
    shell::L10nModule m;
    m.load(d, files);
    return {m.lang, m.strings ? m.strings->value("Adults", "?") : "absent"};
  }
  TempFolder res, docs;
  pf::FileSystem files{res.path(), docs.path()};
};

TEST_F(L10nTest, ChoosesTheDevicesLanguageAndFallsBackOnEnglish) {
  struct Case {
    const char* language;
    const char* platform;
    const char* env;
    const char* lang;
  };
  // The first two letters, lower-cased, choose the file, so "pt-BR" and "pt_BR" both give pt.
  // Japanese is the exception: "ja" leads to the file named jp. A preference too short for a code,
  // or one whose file is missing, broken or not an object, ends in English.
  for (Case c : {
           Case{"pt-BR", "iPhone OS", "device", "pt"},
           {"zh-Hans", "iPhone OS", "device", "zh"},
           {"EN", "iPhone OS", "device", "en"},
           {"ja-JP", "iPhone OS", "device", "jp"},
           {"ja", "Android", "device", "jp"},
           {"pt_BR", "Android", "device", "pt"},
           {"DE", "Android", "device", "de"},
           {"de", "iPhone OS", "simulator", "en"},  // the simulator speaks English whatever the machine says
           {"", "iPhone OS", "device", "en"},
           {"p", "iPhone OS", "device", "en"},
           {"fr-FR", "iPhone OS", "device", "en"},  // no file
           {"ru", "iPhone OS", "device", "en"},     // invalid JSON
           {"ar", "Android", "device", "en"},       // not an object
       }) {
    Device d;
    d.language = c.language;
    d.platform = c.platform;
    d.env = c.env;
    auto [lang, texts] = load(d);
    EXPECT_EQ(lang, c.lang) << c.language;
    EXPECT_EQ(texts, c.lang) << "texts and pictures fall back together for " << c.language;
  }
}

TEST_F(L10nTest, SaysTheLowerCasedPreference) {
  ConsoleCapture console;
  Device d;
  d.language = "pt-BR";
  load(d);
  // The console shows the whole preference, region included, and not just the two-letter code.
  EXPECT_TRUE(console.has("lang: pt-br"));
}

TEST_F(L10nTest, WithoutEnglishTheTextsStayAbsent) {
  // With neither French nor English to load, the language is still set to "en", while the texts
  // stay unset, so callers must be ready for missing texts.
  std::filesystem::remove(res / "data/lang_en.json");
  Device d;
  d.language = "fr";
  EXPECT_EQ(load(d), (std::pair<std::string, std::string>{"en", "absent"}));
}

TEST_F(L10nTest, AFailedLoadChangesNothing) {
  shell::L10nModule m;
  // Gives the module a good language first, so that a failed load has something to spoil.
  ASSERT_TRUE(m.loadLanguage("pt", files));
  for (const char* code : {"fr", "ru", "ar", ""}) {
    EXPECT_FALSE(m.loadLanguage(code, files)) << code;
    EXPECT_EQ(m.lang, "pt");
    EXPECT_EQ(m.strings->value("Adults", ""), "pt");
  }
  // Earlier failures do not block a later good load, which replaces both code and texts.
  EXPECT_TRUE(m.loadLanguage("de", files));
  EXPECT_EQ(m.lang, "de");
  EXPECT_EQ(m.strings->value("Adults", ""), "de");
}

}  // namespace
