#include "platform/sdl/sdl_native_services.h"

#include <SDL.h>

#include "platform/log.h"

namespace pf {

void SdlNativeServices::openUrl(const std::string& url) {
  log("native: open " + url);
  if (SDL_OpenURL(url.c_str()) != 0) log(std::string("native: cannot open the link: ") + SDL_GetError());
}

void SdlNativeServices::showRatePopup(const std::string& storeId, const std::vector<std::string>& androidStores) {
  // A desktop has no store to rate in.
  std::string stores;
  for (const auto& s : androidStores) stores += (stores.empty() ? "" : ", ") + s;
  log("native: rate popup for store id " + storeId + (stores.empty() ? "" : " (stores: " + stores + ")"));
}

// A desktop window has no status bar.
void SdlNativeServices::hideStatusBar() {}

void SdlNativeServices::disableIdleTimer() { SDL_DisableScreenSaver(); }

}  // namespace pf
