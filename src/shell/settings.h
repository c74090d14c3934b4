#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The product's page on each store of the more-apps page.
struct StoreLinks {
  std::string google, amazon, apple, winphone, win8;
};

// Fixed with the build; start-up fills in the one value that depends on the device.
struct Settings {
  std::string iOSAppId = "000000000";  // the store identifier for the rate popup
  std::string AppType = "ADS";         // "ADS": the ad-supported edition
  std::string FullAppUrl = "https://apps.example.com/littlelantern-full";
  bool ParentalPopupCheck = false;     // computed at start-up from the model name
  bool isVariant = true;

  // Advert units: the network's publisher prefix, a 16-digit publisher number, "/", a 10-digit unit.
  std::string bannerUnitApple = "ca-app-pub-0000000000000000/0000000001";
  std::string interstitialUnitApple = "ca-app-pub-0000000000000000/0000000002";
  std::string bannerUnitOther = "ca-app-pub-0000000000000000/0000000003";
  std::string interstitialUnitOther = "ca-app-pub-0000000000000000/0000000004";
  std::string variantBannerUnitOther = "ca-app-pub-0000000000000000/0000000005";
  std::string variantInterstitialUnitOther = "ca-app-pub-0000000000000000/0000000006";
  std::string iadsAppId = "com.example.littlelantern";

  std::string socialPageUrl = "https://social.example.com/littlelantern";
  StoreLinks moreApps{
      "https://play.example.com/littlelantern",     "https://amazon.example.com/littlelantern",
      "https://apple.example.com/littlelantern",    "https://winphone.example.com/littlelantern",
      "https://win8.example.com/littlelantern",
  };
};

// The settings in force; start-up sets them.
Settings& settings();

// True when the model name begins with "iP", capitals as written.
bool parentalPopupCheck(std::string_view model);

// The build's settings with the edition the command line names, if any ("ADS", "FULL", ...).
Settings settingsForEdition(const std::optional<std::string>& edition);

}  // namespace shell
