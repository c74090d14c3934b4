#pragma once
#include <memory>
#include <string>

#include "platform/shapes.h"

namespace pf {
struct AdvertEvent;
}

namespace shell {

// The adverts of the ad-supported edition. Whether they are active is decided once, when the controller
// is made at start-up; every operation does nothing when they are not.
class AdsController {
 public:
  AdsController();

  // The banner's height along the top of the content area, as the simulator's strip stands in for it.
  static constexpr double kBannerHeight = 32;

  // Shows the banner along the top of the screen unless one is marked shown.
  void showBanner();
  void hideBanner();
  // Hides the banner, then shows a full-screen advert.
  void showInterstitial();

  // The edition is "ADS" and the user wants adverts; fixed at creation.
  const bool isActivated;
  bool isBannerVisible = false;
  // The placeholder strip that stands in for the banner in the simulator.
  std::shared_ptr<pf::RectObject> dummyBannerAd;

 private:
  void onAdMob(const pf::AdvertEvent& e);
  void onIAd(const pf::AdvertEvent& e);
  std::string bannerUnit() const;
  std::string interstitialUnit() const;
  bool apple() const;
  bool simulator() const;
};

}  // namespace shell
