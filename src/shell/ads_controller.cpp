/*
 * Shows and hides adverts through the advert service, which works on one current provider at a
 * time, so setCurrent() comes before each show(). On Apple devices banners go to iAd first and
 * fall back to AdMob when iAd reports an error; elsewhere AdMob serves them directly.
 * Interstitials use AdMob everywhere. In the simulator a strip drawn on the stage marks the
 * banner's place.
 */
#include "shell/ads_controller.h"

#include "platform/advert_service.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/settings.h"

namespace shell {

namespace {
const char* kTag = "[AdsController]";

void say(const std::string& text) { pf::log(std::string(kTag) + text); }

void sayFields(const pf::AdvertEvent& e) {
  for (auto& [name, value] : e.fields()) say(" " + name + ": " + value);
}

// Dereferences the service pointer, so the adverts service has to be set before the first call.
pf::AdvertService& adverts() { return *pf::services().adverts; }
}  // namespace

AdsController::AdsController() : isActivated(settings().AppType == "ADS" && app().isAds) {
  if (isActivated) {
    pf::AdvertService& ads = adverts();
    if (apple()) {
      // Both providers are set up here because onIAd() may switch to AdMob later. The callbacks
      // capture a bare this, so the controller must outlive any call to them.
      ads.init("iads", settings().iadsAppId, [this](const pf::AdvertEvent& e) { onIAd(e); });
      ads.init("admob", settings().bannerUnitApple, [this](const pf::AdvertEvent& e) { onAdMob(e); });
    } else {
      ads.init("admob", bannerUnit(), [this](const pf::AdvertEvent& e) { onAdMob(e); });
    }
  }
  say(" initialized");
}

bool AdsController::apple() const {
  return pf::services().device->isApple();
}

bool AdsController::simulator() const {
  return pf::services().device->isSimulator();
}

std::string AdsController::bannerUnit() const {
  if (apple()) return settings().bannerUnitApple;
  return settings().isVariant ? settings().variantBannerUnitOther : settings().bannerUnitOther;
}

std::string AdsController::interstitialUnit() const {
  if (apple()) return settings().interstitialUnitApple;
  return settings().isVariant ? settings().variantInterstitialUnitOther : settings().interstitialUnitOther;
}

void AdsController::onAdMob(const pf::AdvertEvent& e) {
  say(" AdMob Response " + e.response);
  if (e.isError) sayFields(e);
}

void AdsController::onIAd(const pf::AdvertEvent& e) {
  say(" iAd Response " + e.response);
  if (!e.isError) return;
  sayFields(e);
  say(" try to show AdMob Banner");
  // Shows directly, not through showBanner(), which would return at once because isBannerVisible
  // is already set by the request.
  adverts().setCurrent("admob");
  adverts().show("banner", 0, 0, settings().bannerUnitApple);
}

void AdsController::showBanner() {
  if (isBannerVisible || !isActivated) return;
  pf::AdvertService& ads = adverts();
  if (apple()) {
    say(" try to show iAd Banner");
    ads.setCurrent("iads");
    ads.show("banner", 0, 0, "");
  } else {
    say(" try to show AdMob Banner");
    ads.setCurrent("admob");
    ads.show("banner", 0, 0, bannerUnit());
  }
  // Records that a banner was requested, not that one arrived; the providers' responses do not
  // change it.
  isBannerVisible = true;
  if (simulator() && !dummyBannerAd) {
    double w = pf::display().contentWidth();
    dummyBannerAd = pf::RectObject::create(w, 32, pf::Color{0, 0, 0, 100});
    dummyBannerAd->name = "dummyBannerAd";
    // Half the strip's width and half its height of 32.
    dummyBannerAd->setPosition(w / 2, 16);
    pf::engine().stage()->insert(dummyBannerAd);
    // Whatever is added to the screen later stays below the strip, as below a real banner, whichever
    // screen asked for it.
    pf::InScope appWide(pf::kAppScope);
    keepOnTop_ = pf::engine().addEnterFrame([this](double) {
      auto& stage = pf::engine().stage();
      // Reorders only when something else has become the last child; the count check keeps back()
      // off an empty list.
      if (dummyBannerAd && stage->numChildren() && stage->children().back() != dummyBannerAd) dummyBannerAd->toFront();
    });
  }
}

void AdsController::hideBanner() {
  if (!isActivated) return;
  pf::AdvertService& ads = adverts();
  // Hides with whichever provider is current, then with the platform's first choice. After an iAd
  // error AdMob is current, so one call would not reach both.
  ads.hide();
  ads.setCurrent(apple() ? "iads" : "admob");
  ads.hide();
  isBannerVisible = false;
  if (dummyBannerAd) {
    dummyBannerAd->removeSelf();
    dummyBannerAd.reset();
    pf::engine().removeEnterFrame(keepOnTop_);
  }
}

void AdsController::showInterstitial() {
  if (!isActivated) return;
  say(" try to show AdMob INTERSTITIAL");
  // Has to come before setCurrent() below, since on Apple devices hideBanner() leaves iAd as the
  // current provider.
  hideBanner();
  adverts().setCurrent("admob");
  adverts().show("interstitial", 0, 0, interstitialUnit());
}

}  // namespace shell
