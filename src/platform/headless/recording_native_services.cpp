/*
 * Logs the native calls that need more than a one-line record, and picks the opened links back out
 * of that log.
 */
#include "platform/headless/recording_native_services.h"

namespace pf {

void RecordingNativeServices::showRatePopup(const std::string& storeId,
                                            const std::vector<std::string>& androidStores) {
  std::vector<std::string> args{storeId};
  args.insert(args.end(), androidStores.begin(), androidStores.end());
  record("showRatePopup", std::move(args));
}

void RecordingNativeServices::requestQuit() {
  record("requestQuit", {});
  NativeServices::requestQuit();
}

std::vector<std::string> RecordingNativeServices::openedUrls() const {
  std::vector<std::string> out;
  // args.front() relies on openUrl() recording exactly one argument, the link.
  for (const auto& c : calls_)
    if (c.op == "openUrl") out.push_back(c.args.front());
  return out;
}

}  // namespace pf
