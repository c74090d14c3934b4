#pragma once
#include <string>
#include <vector>

#include "platform/service.h"

namespace pf {

// What the app asks of the operating system.
class NativeServices : public Service {
 public:
  virtual void openUrl(const std::string& url) = 0;
  // The store's rating popup for the app with that store identifier; on Android the stores it may use.
  virtual void showRatePopup(const std::string& storeId, const std::vector<std::string>& androidStores) = 0;
  virtual void hideStatusBar() = 0;
  // Keeps the screen from dimming or locking while the app runs.
  virtual void disableIdleTimer() = 0;

  // The app asks to be closed; the host's main loop reads the flag and ends.
  virtual void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // Nothing here waits for a frame.
  double nextDueMs(double) const override { return std::numeric_limits<double>::infinity(); }

 private:
  bool quit_ = false;
};

}  // namespace pf
