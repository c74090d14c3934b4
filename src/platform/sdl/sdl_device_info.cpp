/*
 * Answers the app's questions about the device, with values from the config taking precedence.
 * Nothing is cached, so an answer taken from SDL or the clock is looked up again on each call.
 */
#include "platform/sdl/sdl_device_info.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

namespace pf {

std::string SdlDeviceInfo::model() const { return config_.model.empty() ? "Desktop" : config_.model; }

std::string SdlDeviceInfo::platformName() const {
  return config_.platformName.empty() ? SDL_GetPlatform() : config_.platformName;
}

std::string SdlDeviceInfo::environment() const {
  return config_.environment.empty() ? "device" : config_.environment;
}

void SdlDeviceInfo::screen(int& w, int& h) const {
  w = config_.pixelWidth, h = config_.pixelHeight;
  SDL_DisplayMode mode;
  // One missing side discards both, so width and height come from the same source. The display can
  // be asked only once video is initialised.
  if ((w <= 0 || h <= 0) && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0)
    w = mode.w, h = mode.h;
  if (w <= 0 || h <= 0) w = 320, h = 480;
  // A 1136 x 640 setting is reported as 640 x 1136.
  if (w > h) std::swap(w, h);
}

int SdlDeviceInfo::pixelWidth() const {
  int w, h;
  screen(w, h);
  return w;
}

int SdlDeviceInfo::pixelHeight() const {
  int w, h;
  screen(w, h);
  return h;
}

std::string SdlDeviceInfo::languagePreference() const {
  if (!config_.language.empty()) return config_.language;
  // On Linux SDL reads LANGUAGE and LANG; the "C" locale gives nothing.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return "";
  std::string out;
  // The list ends with an entry whose language is null, so an empty list stops here. "pt" with
  // "BR" gives "pt-BR".
  if (locales[0].language) {
    out = locales[0].language;
    if (locales[0].country) out += std::string("-") + locales[0].country;
  }
  SDL_free(locales);
  return out;
}

int SdlDeviceInfo::dayOfYear() const {
  if (config_.dayOfYear) return std::clamp(*config_.dayOfYear, 1, 366);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_yday counts from 0, so 1 January gives 1.
  return local.tm_yday + 1;
}

}  // namespace pf
