/*
 * Desktop answers to the app's native calls, using SDL for links and the screen saver and only
 * logging a rating request.
 */
#pragma once
#include "platform/native_services.h"

namespace pf {

class SdlNativeServices : public NativeServices {
 public:
  void openUrl(const std::string& url) override;
  void showRatePopup(const std::string& storeId, const std::vector<std::string>& androidStores) override;
  void hideStatusBar() override;
  void disableIdleTimer() override;
};

}  // namespace pf
