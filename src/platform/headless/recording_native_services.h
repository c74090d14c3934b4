/*
 * Takes the place of the native services by appending each request to a list of calls that can be
 * read back in order. Entries carry the time last given to update(), so the clock must be moved
 * before a call for its stamp to be current.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/native_services.h"

namespace pf {

struct NativeCall {
  double timeMs = 0;
  std::string op;  // "openUrl", "showRatePopup", "hideStatusBar", "disableIdleTimer", "requestQuit"
  std::vector<std::string> args;  // openUrl: the link; showRatePopup: the store id, then the stores
};

class RecordingNativeServices : public NativeServices {
 public:
  void openUrl(const std::string& url) override { record("openUrl", {url}); }
  void showRatePopup(const std::string& storeId, const std::vector<std::string>& androidStores) override;
  void hideStatusBar() override { record("hideStatusBar", {}); }
  void disableIdleTimer() override { record("disableIdleTimer", {}); }
  void requestQuit() override;
  void update(double nowMs) override { nowMs_ = nowMs; }

  const std::vector<NativeCall>& calls() const { return calls_; }
  std::vector<std::string> openedUrls() const;

 private:
  // Until the first update() the stamp is 0; calls between two updates share one time.
  void record(std::string op, std::vector<std::string> args) { calls_.push_back({nowMs_, std::move(op), std::move(args)}); }
  std::vector<NativeCall> calls_;
  double nowMs_ = 0;
};

}  // namespace pf
