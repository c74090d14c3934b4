/*
 * Checks the settings rules without a host or files: which device models get the parental popup
 * check, how the edition is chosen, and what form the advert and app identifiers have.
 */
#include <gtest/gtest.h>

#include <regex>

#include "shell/settings.h"

namespace {

TEST(Settings, ParentalPopupCheckOnlyForModelsStartingWithCapitalIP) {
  struct Case {
    const char* model;
    bool check;
  };
  // The match is case-sensitive and starts at the first character, so the bare "iP" passes while "
  // iPhone" with its leading space fails.
  for (Case c : {Case{"iPhone", true}, {"iPad", true}, {"iPod touch", true}, {"iP", true}, {"ipad", false},
                 {"IPhone", false}, {"Nexus", false}, {"i", false}, {"", false}, {" iPhone", false}})
    EXPECT_EQ(shell::parentalPopupCheck(c.model), c.check) << '"' << c.model << '"';
}

TEST(Settings, TheEditionComesFromTheCommandLineAndDefaultsToAdverts) {
  EXPECT_EQ(shell::settingsForEdition(std::nullopt).AppType, "ADS");
  EXPECT_EQ(shell::settingsForEdition("FULL").AppType, "FULL");
  EXPECT_EQ(shell::settingsForEdition("ADS").AppType, "ADS");
  EXPECT_TRUE(shell::settingsForEdition("FULL").isVariant);
}

TEST(Settings, AdvertUnitsHaveTheNetworksForm) {
  shell::Settings s;
  const std::regex unit("ca-app-pub-[0-9]{16}/[0-9]{10}");
  std::vector<std::string> units{s.bannerUnitApple,       s.interstitialUnitApple,  s.bannerUnitOther,
                                 s.interstitialUnitOther, s.variantBannerUnitOther, s.variantInterstitialUnitOther};
  for (const std::string& u : units) EXPECT_TRUE(std::regex_match(u, unit)) << u;
  // std::unique compares neighbours only, so without the sort a unit repeated further along would
  // go unnoticed.
  std::sort(units.begin(), units.end());
  EXPECT_EQ(std::unique(units.begin(), units.end()), units.end()) << "each unit is its own";
  EXPECT_TRUE(std::regex_match(s.iadsAppId, std::regex("[a-z0-9]+(\\.[a-z0-9]+)+")));
  EXPECT_TRUE(std::regex_match(s.iOSAppId, std::regex("[0-9]+")));
}

}  // namespace
